// A drop from Explorer: the files given (in one folder) are dragged with
// OLE, as Explorer drags them (the shell's own data object, CF_HDROP among
// its formats), and dropped on the window under the mouse pointer. Prints
// whether it was dropped and the drop's effect.
//   drop_files FILE...
#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <vector>

namespace {

// Goes on for a few rounds, so the window under the pointer is entered
// and asked what it takes, then drops: no button is held down.
class Source : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IDropSource) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return ++rounds_ < 10 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  private:
    int rounds_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: drop_files FILE...\n");
        return 2;
    }
    if (FAILED(::OleInitialize(nullptr))) return 1;
    std::vector<PIDLIST_ABSOLUTE> files;
    for (int i = 1; i < argc; ++i) {
        PIDLIST_ABSOLUTE item = ::ILCreateFromPathW(argv[i]);
        if (item == nullptr) {
            std::fprintf(stderr, "no such file: %ls\n", argv[i]);
            return 1;
        }
        files.push_back(item);
    }
    // The items' data object from their folder, as Explorer takes it for
    // a selection.
    IShellFolder* folder = nullptr;
    PCUITEMID_CHILD first = nullptr;
    HRESULT hr = ::SHBindToParent(files.front(), IID_IShellFolder,
                                  reinterpret_cast<void**>(&folder), &first);
    std::vector<PCUITEMID_CHILD> children;
    for (PIDLIST_ABSOLUTE f : files) children.push_back(::ILFindLastID(f));
    IDataObject* data = nullptr;
    if (SUCCEEDED(hr)) {
        hr = folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                   IID_IDataObject, nullptr, reinterpret_cast<void**>(&data));
    }
    if (FAILED(hr)) {
        std::fprintf(stderr, "no data object: %08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    Source source;
    DWORD effect = DROPEFFECT_NONE;
    hr = ::DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
    std::printf("%s %lu\n", hr == DRAGDROP_S_DROP ? "dropped" : "not-dropped",
                static_cast<unsigned long>(effect));
    data->Release();
    ::OleUninitialize();
    return hr == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE ? 0 : 1;
}
