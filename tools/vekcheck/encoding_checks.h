#pragma once
// The encoding and line ends of each catalogue file, found before anything else.
// A file saved by a Linux editor (UTF-8, LF line ends) makes the shell's readers
// see other lines than the author wrote; what they would report then only follows
// from it. So the files are checked as vekconv would make them, and each problem
// of encoding or line ends is one finding with the command that mends it.

#include <map>
#include <string>

#include "platform/dos/dos.h"
#include "platform/text/text_shape.h"
#include "tools/vekcheck/forwarding_dos.h"
#include "tools/vekcheck/report.h"

namespace vek {

// The folder's files as they will be after `vekconv --to-dos`, for the checks that
// follow; every other service is the real folder's. Each catalogue file, when it
// is first opened, adds its encoding and line-end findings to the report.
class ConvertedCatalogue : public ForwardingDos {
 public:
  // `as_is` holds the findings of the files as they are: a file whose problems
  // there include an error is one the shell cannot use, and its encoding finding
  // is an error.
  ConvertedCatalogue(Dos& folder, CheckReport& report, const CheckReport& as_is)
      : ForwardingDos(folder), report_(report), as_is_(as_is) {}

  // What the shell does when this file cannot be used, and whether that stops it
  // (a section file's failures only lose pages).
  void NameCatalogueFile(const Text& dos_name, std::string refusal,
                         Severity failures = Severity::kError);

  std::unique_ptr<ByteStream> OpenBytes(const Text& dos_name) override;

 private:
  void ReportShape(const Text& dos_name, const TextShape& shape);

  CheckReport& report_;
  const CheckReport& as_is_;
  struct Role {
    std::string refusal;
    Severity failures;
  };
  std::map<Text, Role> roles_;  // by upper-cased name
  std::map<Text, TextShape> shapes_;  // of the files examined, by upper-cased name
};

}  // namespace vek
