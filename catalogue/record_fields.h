#pragma once
// The fields of the two record files by field digit: a set of GLOBAL.VEK and a program
// of a program file. The readers store by these tables; the shell's causes and
// vekcheck find a field's digit in them, so a field is named in one place only.

#include <cstddef>
#include <iterator>

#include "catalogue/tables.h"

namespace vek {

template <typename Record>
struct RecordField {
  Text Record::*member;  // nullptr: the digit has no text field
  std::size_t capacity;
  const char* name;
};

// By field digit; the third field of a set is read from digit 3, the fourth from 2.
inline constexpr RecordField<CatalogueSet> kSetFields[] = {
    {&CatalogueSet::Label, 30, "Label"},
    {&CatalogueSet::ItemText, 30, "ItemText"},
    {&CatalogueSet::Description, 80, "Description"},
    {&CatalogueSet::Remark, 80, "Remark"},
    {&CatalogueSet::SectionFile, 12, "SectionFile"},
    {&CatalogueSet::MessageFile, 12, "MessageFile"},
    {&CatalogueSet::ProgramFile, 12, "ProgramFile"},
};

// By field digit; digit 7 has no field and digit 9 is the number SpaceNeeded.
inline constexpr RecordField<ProgramEntry> kProgramFields[] = {
    {&ProgramEntry::Name, 30, "Name"},
    {&ProgramEntry::Detail, 30, "Detail"},
    {&ProgramEntry::Tag, 10, "Tag"},
    {&ProgramEntry::StartFile, 12, "StartFile"},
    {&ProgramEntry::SectionName, 12, "SectionName"},
    {&ProgramEntry::DocumentFile, 12, "DocumentFile"},
    {&ProgramEntry::Spare, 12, "Spare"},
    {nullptr, 0, nullptr},
    {&ProgramEntry::DefaultPath, 15, "DefaultPath"},
};
inline constexpr int kSpaceNeededDigit = 9;

// The field of `digit` in `fields`; nullptr for a digit with no text field.
template <typename Record, std::size_t N>
constexpr const RecordField<Record>* FieldOfDigit(const RecordField<Record> (&fields)[N], int digit) {
  if (digit < 0 || digit >= static_cast<int>(N) || fields[digit].member == nullptr) return nullptr;
  return &fields[digit];
}

// The digit of a field of a set or a program, as the tables give it.
template <typename Record, std::size_t N>
constexpr int DigitOfField(const RecordField<Record> (&fields)[N], Text Record::*member) {
  for (std::size_t digit = 0; digit < N; ++digit) {
    if (fields[digit].member == member) return static_cast<int>(digit);
  }
  return -1;
}
constexpr int SetFieldDigit(Text CatalogueSet::*member) { return DigitOfField(kSetFields, member); }
constexpr int ProgramFieldDigit(Text ProgramEntry::*member) { return DigitOfField(kProgramFields, member); }

}  // namespace vek
