#pragma once
// What a text file is made of before anything reads its lines: an encoding mark,
// UTF-8 where CP437 is expected, and which line ends it uses. Shared by vekconv,
// which converts by it, vekcheck, which reports it before anything else, and the
// shell, which names it when such a file stops the start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

inline constexpr char kCtrlZ = '\x1A';
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct TextShape {
  // Everything up to the first Ctrl-Z, which ends a DOS text; the rest is kept as it is.
  std::size_t body_size = 0;
  bool byte_order_mark = false;
  // The body (after the mark) decodes as UTF-8; when it also holds a character
  // above U+007F, it is almost surely not CP437.
  bool valid_utf8 = false;
  std::int64_t first_multibyte_line = 0;  // 0: none
  // Where the body stops being UTF-8 (line and byte column from 1); 0 when valid.
  std::int64_t invalid_line = 0;
  std::int64_t invalid_column = 0;
  // Line ends, counted the way an editor counts lines (CR LF, CR and LF each end one).
  std::int64_t crlf_ends = 0;
  std::int64_t lf_ends = 0;
  std::int64_t cr_ends = 0;
  std::int64_t first_lf_line = 0;
  std::int64_t first_cr_line = 0;

  bool Multibyte() const { return valid_utf8 && first_multibyte_line > 0; }
  // Every line ends in a LF alone, or every one in a CR alone.
  bool LfOnly() const { return lf_ends > 0 && crlf_ends == 0 && cr_ends == 0; }
  bool CrOnly() const { return cr_ends > 0 && crlf_ends == 0 && lf_ends == 0; }
};

TextShape ExamineText(std::string_view bytes);

// The length of the start of `bytes` that holds no UTF-8 sequence cut at its end:
// what can be decoded now, the rest waiting for the next block.
std::size_t WholeSequencesLength(std::string_view bytes);

// ExamineText of a file given block by block, holding no more than a few bytes of
// it: Finish gives what ExamineText gives for the blocks put together.
class TextShapeScanner {
 public:
  void Add(std::string_view block);
  TextShape Finish();

 private:
  void Body(std::string_view bytes);
  void Examine(std::string_view bytes);
  // Counts lines and columns over bytes, the way an editor counts them.
  void Count(std::string_view bytes, bool look_for_multibyte);
  void CountLines(std::string_view bytes);
  void CountLoneLfs(const char* from, const char* to);
  void LoneCr();

  TextShape shape_;
  bool body_ended_ = false;
  bool mark_decided_ = false;
  std::string lead_;   // the body's first bytes, until the mark is known
  std::string carry_;  // a UTF-8 sequence cut at a block's end, not counted yet
  bool invalid_ = false;
  std::int64_t line_ = 1;
  std::int64_t column_ = 1;
  bool pending_cr_ = false;  // a CR whose next byte tells whether it pairs with a LF
  std::int64_t first_high_line_ = 0;
};

}  // namespace vek
