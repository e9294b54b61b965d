#include "platform/kit/grid.h"

namespace vek {

Text Grid::RowText(int row, int first, int last) const {
  Text text;
  for (int column = first; column <= last; ++column) text.push_back(static_cast<char>(At(row, column).ch));
  return text;
}

std::string Grid::RowAttrs(int row, int first, int last) const {
  std::string attrs;
  for (int column = first; column <= last; ++column) attrs.push_back(static_cast<char>(At(row, column).attr));
  return attrs;
}

std::string Grid::Dump() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += RowText(row);
    out += '\n';
  }
  return out;
}

}  // namespace vek
