#include <QByteArray>
#include <QFileDialog>
#include <QString>

#include "saving/save_file.h"

namespace pinloom::saving {

SaveResult SaveFileReplacing(const std::string& path, std::string_view bytes) {
  // The page reaches no file of the user's: the browser saves a download wherever it keeps them.
  const std::string::size_type slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return SaveResult::kCannotCreate;
  QFileDialog::saveFileContent(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                               QString::fromStdString(name));
  return SaveResult::kSaved;
}

}  // namespace pinloom::saving
