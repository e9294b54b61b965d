#pragma once
// Turns what the catalogue readers notice into findings.

#include <string>

#include "catalogue/catalogue_observer.h"
#include "tools/vekcheck/report.h"

namespace vek {

struct FileRole {
  // What the shell does when this file's reader fails, e.g. "the shell will not start".
  std::string refusal;
  // "set count" or "program count"; empty where the file has no count.
  std::string count_name;
};

class FindingObserver : public CatalogueObserver {
 public:
  // `failures` is the severity of what makes the reader fail: errors, except in a
  // section file, whose failures lose pages but never stop the shell.
  FindingObserver(CheckReport& report, FileRole role, Severity failures = Severity::kError)
      : report_(report), role_(std::move(role)), failures_(failures) {}
  void OnCatalogueEvent(const CatalogueEvent& event) override;

 private:
  void Error(const CatalogueEvent& event, std::string problem);
  void Warning(const CatalogueEvent& event, std::string problem, std::string consequence);
  void Add(Finding finding);
  void CountOutOfRange(const CatalogueEvent& event);

  CheckReport& report_;
  FileRole role_;
  Severity failures_;
};

}  // namespace vek
