#include "tools/vekcheck/encoding_checks.h"

#include <cctype>
#include <filesystem>

#include "catalogue/text_shape_findings.h"
#include "tools/vekcheck/shown_text.h"
#include "tools/vekconv/dos_conversion.h"
#include "platform/text/text_shape.h"

namespace vek {

namespace {

Text UpperCased(Text name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The converted text of a file; a read error of the file itself comes after the text
// read before it, as the shell's readers would meet it.
class ConvertedBytes : public ByteStream {
 public:
  ConvertedBytes(std::string text, bool read_whole) : text_(std::move(text)), read_whole_(read_whole) {}
  long Read(char* buffer, std::size_t size) override {
    const long count = text_.Read(buffer, size);
    if (!read_whole_ && static_cast<std::size_t>(count) < size) return -1;
    return count;
  }

 private:
  MemoryBytes text_;
  bool read_whole_;
};

}  // namespace

void ConvertedCatalogue::NameCatalogueFile(const Text& dos_name, std::string refusal,
                                           Severity failures) {
  roles_.emplace(UpperCased(dos_name), Role{std::move(refusal), failures});
}

std::unique_ptr<ByteStream> ConvertedCatalogue::OpenBytes(const Text& dos_name) {
  std::unique_ptr<ByteStream> stream = folder_.OpenBytes(dos_name);
  if (stream == nullptr || !roles_.contains(UpperCased(dos_name))) return stream;
  std::string bytes;
  const bool read_whole = ReadAllBytes(*stream, bytes);
  if (examined_.insert(UpperCased(dos_name)).second) ReportShape(dos_name, bytes);
  return std::make_unique<ConvertedBytes>(DosTextForChecking(bytes), read_whole);
}

void ConvertedCatalogue::ReportShape(const Text& dos_name, const std::string& bytes) {
  const TextShape shape = ExamineText(bytes);
  const std::string file = Shown(dos_name);
  // The command names the file as it is in the folder, where vekconv is run.
  const std::optional<std::string> host = folder_.HostPath(dos_name);
  const std::string name = host ? std::filesystem::path(*host).filename().string() : file;
  const std::string fix = Mend(shape, name);
  const Role& role = roles_.at(UpperCased(dos_name));
  // Read as one line, a numbered-line file is of no use to the shell; the check of
  // the file as it is may not have reached it (behind a GLOBAL.VEK of one line).
  // The refusal goes with the line ends when they are the cause, else with the rest.
  const bool unusable_as_is = as_is_.HasError(file);
  const bool lf_unusable =
      shape.LfOnly() && (unusable_as_is || role.failures == Severity::kError);
  const bool other_unusable = unusable_as_is && !shape.LfOnly();
  for (ShapeFinding& found : ShapeFindings(shape)) {
    const bool unusable = found.problem == ShapeProblem::kLfAlone ? lf_unusable : other_unusable;
    const std::string refusal = unusable ? "; " + role.refusal : "";
    Finding finding{file, found.line, unusable ? Severity::kError : Severity::kWarning, std::move(found.words),
                    std::move(found.consequence) + refusal + "; " + fix};
    finding.leads = true;
    report_.Add(std::move(finding));
  }
}

}  // namespace vek
