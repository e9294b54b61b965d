#include "tools/vekcheck/encoding_checks.h"

#include <cctype>
#include <filesystem>

#include "catalogue/text_shape_findings.h"
#include "platform/text/text_shape.h"
#include "tools/vekcheck/converted_stream.h"
#include "tools/vekcheck/shown_text.h"
#include "platform/text/dos_conversion.h"

namespace vek {

namespace {

Text UpperCased(Text name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void ConvertedCatalogue::NameCatalogueFile(const Text& dos_name, std::string refusal,
                                           Severity failures) {
  roles_.emplace(UpperCased(dos_name), Role{std::move(refusal), failures});
}

std::unique_ptr<ByteStream> ConvertedCatalogue::OpenBytes(const Text& dos_name) {
  std::unique_ptr<ByteStream> stream = folder_.OpenBytes(dos_name);
  if (stream == nullptr || !roles_.contains(UpperCased(dos_name))) return stream;
  // The shape is found once, by a read of its own; every reading after it is converted
  // as it goes.
  const Text key = UpperCased(dos_name);
  auto known = shapes_.find(key);
  if (known == shapes_.end()) {
    TextShape shape;
    ScanShape(*stream, shape);
    known = shapes_.emplace(key, shape).first;
    ReportShape(dos_name, shape);
    stream = folder_.OpenBytes(dos_name);
  }
  return ConvertedStream(std::move(stream), known->second);
}

void ConvertedCatalogue::ReportShape(const Text& dos_name, const TextShape& shape) {
  const std::string file = Shown(dos_name);
  // The command names the file as it is in the folder, where vekconv is run.
  const std::optional<std::string> host = folder_.HostPath(dos_name);
  const std::string name = host ? ShownHostName(std::filesystem::path(*host).filename().string()) : file;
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
