// The program as it is, joined to the Link session from the start.
#include "app/AppModul.h"
#include "ui/frmMetronom.h"

int main(int argc, char** argv) {
    return Main(argc, argv, [](frmMetronom& window) { window.JoinLink(true); });
}
