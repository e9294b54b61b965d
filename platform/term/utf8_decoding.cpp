/*
 * Converts a whole UTF-8 string to code points in buffer-sized rounds of iconv, keeping what was
 * decoded before a malformed sequence and reporting where that sequence starts.
 */
#include "platform/term/utf8_decoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace vek {

namespace {

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (ok()) iconv_close(handle_);
  }
  // A copy would make two destructors close the same descriptor.
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

Utf8Decoding DecodeUtf8(std::string_view bytes) {
  Utf8Decoding result;
  IconvHandle decoder("UTF-32LE", "UTF-8");
  if (!decoder.ok()) return result;

  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[65536];
  while (true) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(decoder.get(), &in, &in_left, &out, &out_left);
    // Saved at once, since growing the vector below may change errno.
    const int error = errno;
    const auto* units = reinterpret_cast<const unsigned char*>(buffer);
    // Each unit is put together from its little-endian bytes, whatever the host's order: AC 20 00
    // 00 gives 0x20AC.
    for (std::size_t i = 0; i + 4 <= static_cast<std::size_t>(out - buffer); i += 4) {
      result.code_points.push_back(static_cast<char32_t>(
          units[i] | (units[i + 1] << 8) | (units[i + 2] << 16) |
          (static_cast<std::uint32_t>(units[i + 3]) << 24)));
    }
    if (done != static_cast<std::size_t>(-1) && in_left == 0) break;
    // Only the output buffer was full: in and in_left have moved past what was converted, so the
    // next round resumes there.
    if (done == static_cast<std::size_t>(-1) && error == E2BIG) continue;
    // EILSEQ or a sequence cut at the end (EINVAL).
    result.bad_offset = bytes.size() - in_left;
    return result;
  }
  result.valid = true;
  return result;
}

}  // namespace vek
