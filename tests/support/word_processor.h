#pragma once
// The word processor that scripts/deps.sh installs (LibreOffice Writer), run headless to
// convert a document the program wrote, so a test reads it as a user's word processor does.
// Each conversion runs with a home, a profile and a temporary folder of its own in the test's
// folder, so it never meets a Writer that is open and its temporary files go with the test's
// folder. The pictures of a document converted to flat ODT are read back with their frames'
// sizes (needs Qt Gui for the images).
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace velt_test {

// The installed word processor's program, or an empty text when there is none.
inline std::string WordProcessor() {
  for (const char* p : {"/usr/bin/soffice", "/usr/bin/libreoffice"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

struct Conversion {
  std::filesystem::path output;  // the converted file; empty when the conversion failed
  std::string log;               // what the word processor printed
};

// Converts `document` with the word processor's filter (`"odt"`, `"fodt"`, `"txt:Text
// (encoded):UTF8"`, ...) into `work`; the converted file bears the document's name with the
// extension `extension`.
inline Conversion ConvertDocument(const std::filesystem::path& document, const std::string& filter,
                                  const std::string& extension, const std::filesystem::path& work) {
  Conversion c;
  const std::string program = WordProcessor();
  if (program.empty()) {
    c.log = "LibreOffice is missing: scripts/deps.sh installs libreoffice-writer";
    return c;
  }
  // The word processor keeps its temporary files ("lu*.tmp") in TMPDIR; one that is cut short
  // leaves them there, in `work`.
  std::filesystem::create_directories(work / "home");
  const std::filesystem::path temp = work / "temp";
  std::filesystem::create_directories(temp);
  std::filesystem::permissions(temp, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  QProcess convert;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString((work / "home").string()));
  env.insert("TMPDIR", QString::fromStdString(temp.string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.string()));
  convert.setProcessEnvironment(env);
  convert.start(QString::fromStdString(program),
                {"-env:UserInstallation=file://" + QString::fromStdString((work / "profile").string()), "--headless",
                 "--convert-to", QString::fromStdString(filter), "--outdir", QString::fromStdString(work.string()),
                 QString::fromStdString(document.string())});
  const bool finished = convert.waitForFinished(90000);
  c.log = (convert.readAllStandardOutput() + convert.readAllStandardError()).toStdString();
  const std::filesystem::path out = work / document.filename().replace_extension(extension);
  if (finished && std::filesystem::exists(out)) c.output = out;
  return c;
}

// A picture of a document as the word processor placed it: its frame in inches and its image.
struct PlacedPicture {
  double widthInches = 0;
  double heightInches = 0;
  QImage image;
};

// A length of ODF ("2.5in", "6.35cm", "63.5mm", "180pt") in inches; -1 when it has no known unit.
inline double OdfLengthInInches(const QString& length) {
  const struct {
    const char* unit;
    double perInch;
  } units[] = {{"in", 1}, {"cm", 2.54}, {"mm", 25.4}, {"pt", 72}};
  for (const auto& u : units)
    if (length.endsWith(u.unit)) return length.chopped(static_cast<int>(std::strlen(u.unit))).toDouble() / u.perInch;
  return -1;
}

// Every picture frame of a flat ODT document, in the document's order.
inline std::vector<PlacedPicture> PicturesOfFlatOdt(const std::filesystem::path& fodt) {
  const std::string xml = velt_test::ReadFileText(fodt);
  std::vector<PlacedPicture> pictures;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  PlacedPicture frame;
  bool inFrame = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == QStringLiteral("frame")) {
      frame = PlacedPicture{};
      frame.widthInches = OdfLengthInInches(reader.attributes().value("svg:width").toString());
      frame.heightInches = OdfLengthInInches(reader.attributes().value("svg:height").toString());
      inFrame = true;
    } else if (inFrame && reader.isStartElement() && reader.name() == QStringLiteral("binary-data")) {
      const QByteArray data = QByteArray::fromBase64(reader.readElementText().toLatin1());
      frame.image = QImage::fromData(data);
    } else if (reader.isEndElement() && reader.name() == QStringLiteral("frame")) {
      if (inFrame && !frame.image.isNull()) pictures.push_back(frame);
      inFrame = false;
    }
  }
  return pictures;
}

}  // namespace velt_test
