// A library for the tests of letting go of library pages: code over many pages, and data of
// its own.
namespace {

int calls = 0;

}  // namespace

#define PAGE_OF_CODE(n)                                                                  \
    extern "C" __attribute__((noinline, aligned(4096))) int PagedLibraryStep##n(int x) { \
        return x * 3 + n;                                                                \
    }
PAGE_OF_CODE(0)
PAGE_OF_CODE(1)
PAGE_OF_CODE(2)
PAGE_OF_CODE(3)
PAGE_OF_CODE(4)
PAGE_OF_CODE(5)
PAGE_OF_CODE(6)
PAGE_OF_CODE(7)

// Runs the code on every page, and counts its calls.
extern "C" int PagedLibraryRun(int x) {
    ++calls;
    x = PagedLibraryStep0(PagedLibraryStep1(PagedLibraryStep2(PagedLibraryStep3(x))));
    return PagedLibraryStep4(PagedLibraryStep5(PagedLibraryStep6(PagedLibraryStep7(x)))) + calls;
}
