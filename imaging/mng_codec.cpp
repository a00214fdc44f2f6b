#include <cstdio>
// libmng.h pulls in jpeglib.h, which needs FILE declared first.
#include <libmng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "imaging/codecs.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace imaging::detail {

namespace {

// What the library's callbacks reach through the handle's user data.
struct MngWork {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
  const DecodeOptions* options = nullptr;
  std::string reason;
  Image image;
};

MngWork& WorkOf(mng_handle h) { return *static_cast<MngWork*>(mng_get_userdata(h)); }

// The library leaves a row buffer behind when a JNG fails, so every block it
// takes while a picture decodes is recorded, and what is left after cleanup
// freed. Its allocator has no handle, hence one record per thread.
thread_local std::unordered_set<void*>* tLiveBlocks = nullptr;

mng_ptr MNG_DECL MngAlloc(mng_size_t size) {
  void* p = std::calloc(1, size);
  if (p && tLiveBlocks) tLiveBlocks->insert(p);
  return p;
}
void MNG_DECL MngFree(mng_ptr p, mng_size_t) {
  if (tLiveBlocks) tLiveBlocks->erase(p);
  std::free(p);
}

class LiveBlocksScope {
 public:
  LiveBlocksScope() : outer_(tLiveBlocks) { tLiveBlocks = &blocks_; }
  ~LiveBlocksScope() {
    for (void* p : blocks_) std::free(p);
    tLiveBlocks = outer_;
  }
  LiveBlocksScope(const LiveBlocksScope&) = delete;
  LiveBlocksScope& operator=(const LiveBlocksScope&) = delete;

 private:
  std::unordered_set<void*> blocks_;
  std::unordered_set<void*>* outer_;
};
mng_bool MNG_DECL MngOpen(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL MngClose(mng_handle) { return MNG_TRUE; }

mng_bool MNG_DECL MngRead(mng_handle h, mng_ptr buffer, mng_uint32 size, mng_uint32p read) {
  MngWork& w = WorkOf(h);
  const size_t n = std::min<size_t>(size, w.bytes.size() - w.pos);
  std::memcpy(buffer, w.bytes.data() + w.pos, n);
  w.pos += n;
  *read = static_cast<mng_uint32>(n);
  return MNG_TRUE;
}

mng_bool MNG_DECL MngHeader(mng_handle h, mng_uint32 width, mng_uint32 height) {
  MngWork& w = WorkOf(h);
  if (!CheckDeclaredSize(width, height, *w.options, &w.reason)) return MNG_FALSE;
  w.image = Image(static_cast<int>(width), static_cast<int>(height), 32);
  if (!w.image.IsValid()) {
    w.reason = platform::LoadText(platform::text_id::kPictureNoMemory);
    return MNG_FALSE;
  }
  return mng_set_canvasstyle(h, MNG_CANVAS_BGRA8) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL MngCanvasLine(mng_handle h, mng_uint32 line) {
  MngWork& w = WorkOf(h);
  if (!w.image.IsValid() || line >= static_cast<mng_uint32>(w.image.Height())) return nullptr;
  return w.image.Row(static_cast<int>(line));
}

mng_bool MNG_DECL MngRefresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }
mng_uint32 MNG_DECL MngTicks(mng_handle) { return 0; }
// The first frame is all we show; the library stops at the first pause.
mng_bool MNG_DECL MngTimer(mng_handle, mng_uint32) { return MNG_TRUE; }

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The library allocates for every embedded picture's header as it meets it,
// so each declared size (the stream's and every IHDR and JHDR) is checked
// against the cap before it reads anything.
bool CheckEveryDeclaredSize(std::span<const uint8_t> bytes, const DecodeOptions& options, std::string* error) {
  constexpr size_t kSignature = 8, kFrame = 12;  // length, type; checksum
  // A stream shorter than its signature has no chunk to check; the library refuses it.
  for (size_t pos = kSignature; pos <= bytes.size() && bytes.size() - pos >= kFrame;) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t length = BigEndian32(chunk);
    const std::string_view type(reinterpret_cast<const char*>(chunk + 4), 4);
    if ((type == "MHDR" || type == "IHDR" || type == "JHDR") && length >= 8 && bytes.size() - pos >= 16) {
      const uint32_t width = BigEndian32(chunk + 8), height = BigEndian32(chunk + 12);
      // A stream may leave its frame size open (0); the pictures in it may not pass the cap.
      if (width != 0 && height != 0 && !CheckDeclaredSize(width, height, options, error)) return false;
    }
    if (length > bytes.size() - pos - kFrame) break;
    pos += kFrame + length;
  }
  return true;
}

}  // namespace

std::optional<Image> DecodeMng(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options) {
  if (!CheckEveryDeclaredSize(bytes, options, error)) return std::nullopt;
  LiveBlocksScope blocks;
  MngWork work;
  work.bytes = bytes;
  work.options = &options;
  mng_handle h = mng_initialize(&work, MngAlloc, MngFree, MNG_NULL);
  if (!h) {
    SetError(error, platform::LoadText(platform::text_id::kMngReaderNotStarted));
    return std::nullopt;
  }
  mng_setcb_openstream(h, MngOpen);
  mng_setcb_closestream(h, MngClose);
  mng_setcb_readdata(h, MngRead);
  mng_setcb_processheader(h, MngHeader);
  mng_setcb_getcanvasline(h, MngCanvasLine);
  mng_setcb_refresh(h, MngRefresh);
  mng_setcb_gettickcount(h, MngTicks);
  mng_setcb_settimer(h, MngTimer);
  mng_retcode status = mng_read(h);
  if (status == MNG_NOERROR && work.image.IsValid()) {
    status = mng_display(h);
    if (status == MNG_NEEDTIMERWAIT) status = MNG_NOERROR;
  }
  mng_cleanup(&h);
  if (status != MNG_NOERROR || !work.image.IsValid()) {
    SetError(error, work.reason.empty() ? platform::LoadText(platform::text_id::kMngDamagedData) : work.reason);
    return std::nullopt;
  }
  return std::move(work.image);
}

}  // namespace imaging::detail
