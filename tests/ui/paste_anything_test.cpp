// Pastes texts of every kind into the six entry fields and presses the output buttons in a seeded
// random order. Whatever the texts, the window shows only its own messages and error boxes, the
// message window holds its previous text or one whole program, and a failed save leaves every
// existing file as it was.
//
//   PINLOOM_PASTE_SEED=n   another seed (the default one runs in CI)
//   PINLOOM_PASTE_STEPS=n  another number of steps
//   PINLOOM_PASTE_TRACE=1  print every step as it runs (to find the step of a crash)
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QtTest>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/platform.h"
#include "tests/support/recording_dialogs.h"
#include "text/gbk.h"
#include "window/about_text.h"
#include "window/form9454.h"

using pinloom::controls::Edit;
using pinloom::window::TForm9454;

namespace {

// A fixed seed makes ordinary runs repeat the same steps. A failure report names the seed in use,
// so the run can be started again with it.
constexpr std::uint32_t kDefaultSeed = 9454;
constexpr int kDefaultSteps = 1500;

// CheckDialogs compares these texts exactly, after a "message: " prefix. A message reworded in the
// window must be changed here too, or it is reported as a foreign one.
const QString kFloorMessage = QStringLiteral("不支持的时钟频率，默认频率为4MHz");
const QString kCapMessage = QStringLiteral("S3F9454时钟最高支持10MHz");
const QString kRangeMessage = QStringLiteral("取值范围：0~255");
const QString kCrystalMessage = QStringLiteral("不支持的晶振频率");

// Texts a user might paste, by kind. Random ones are added by the generator.
// clang-format off
const char* const kSamples[] = {
    // empty and blanks
    "", " ", "   ", "\t", " 5", "5 ", "4000000 ", " 101",
    // signs
    "-", "+", "-0", "+0", "+5", "-1", "-2", "--1", "+-3", "-255", "+4000000", "-500000",
    // fractions
    "1.5", ".5", "5.", ".", "0.0", "255.9", "1,5", "-1.5", "-.5", "-1.", "0.999",
    // exponents
    "1e3", "4E6", "1e", "e5", "1e+3", "1e-3", "3.2e6",
    // letters
    "abc", "0x1F", "1o1", "inf", "nan", "NaN", "Infinity", "O", "l0l", "ff",
    // Chinese and full-width
    "四百万", "一", "中文12", "４０００", "１", "〇", "１０１",
    // huge and boundary numbers
    "99999999999", "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999",
    "10000000", "10000001", "9999999", "00000000000000000001", "4000000", "500000", "499999",
    "3200000", "255", "256", "999", "0", "007", "00000000", "101", "11111111", "22222222", "1",
    // control characters, line breaks among them
    "\n", "1\r\n0", "\r", "1\n", "\x01", "12\x7f", "\x1b[0m", "\b1", "1\x0b",
    // other white space and invisible characters
    "1\u00a0", "\u200b1", "0\u20281", "\u3000", "\ufeff1",
    // outside GBK, and letters with capitals
    "😀", "1😀", "𠀀", "€", "ā", "ß", "ﬀ", "ＡＢＣ", "αβγ", "яёж", "ǎ",
};

// Pieces of the random mixes.
const char* const kPieces[] = {
    "0", "1", "5", "9", "+", "-", ".", ",", " ", "\t", "e", "E", "a", "x", "中", "😀", "０", "\n",
    "\x01", "€", "ｅ", "ä",
};
// clang-format on

QString Utf8(std::string_view text) {
  // The length is passed explicitly because a text may hold a NUL, at which a conversion from a
  // bare pointer would stop.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text with every character outside printable ASCII and CJK shown as an escape.
QString Escaped(const QString& text) {
  QString out;
  for (char32_t ch : text.toUcs4()) {
    if (ch >= 0x20 && ch < 0x7f && ch != '\\' && ch != '"') {
      out += QChar(static_cast<char16_t>(ch));
    } else if (ch >= 0x4e00 && ch <= 0x9fff) {
      out += QString::fromUcs4(&ch, 1);
    } else {
      out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(ch), 0, 16);
    }
  }
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// The number forms the window reads (calc/number_reading.h): optional sign, digits, optional
// fraction, at least one digit.
const QRegularExpression kNumberForm(
    QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)")));
// anchoredPattern makes the whole text match, a final line break included, so "1\n" is no integer.
// The class [0-9] also keeps full-width digits out. "+5" matches, while "5." and " 5" do not.
const QRegularExpression kIntegerForm(
    QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));

// The test's own reading of a number, used to judge what the window did with a text. Text of any
// other form gives no value, which callers treat differently from zero.
std::optional<double> NumberValue(const QString& text) {
  if (!kNumberForm.match(text).hasMatch()) return std::nullopt;
  const QByteArray ascii = text.toLatin1();
  const char* first = ascii.constData();
  const char* last = first + ascii.size();
  const bool negative = *first == '-';
  // from_chars takes no leading plus, so the sign is removed by hand and applied at the end.
  // "-1.5" is read as 1.5 and returned as -1.5. The pattern guarantees at least one digit, so
  // there is a first character to look at.
  if (*first == '+' || *first == '-') ++first;
  double value = 0;
  std::from_chars(first, last, value);
  return negative ? -value : value;
}

std::optional<std::int32_t> IntegerValue(const QString& text) {
  if (!kIntegerForm.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  // The value is read in 64 bits and then held against the 32-bit range: 2147483647 is accepted
  // and 2147483648 gives nothing. Longer digit strings that overflow even 64 bits are caught by
  // ok.
  if (!ok || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The C program's value of a level text: each decimal digit weighted as a bit, the top one
// unreduced, with remainders that keep the sign.
std::int32_t BitWeightedValue(std::int32_t n) {
  // For 101 the loop adds 1, 0 and 4, giving 5. For 22222222 the top digit gives 256 and the other
  // seven give 254, so the result is 510 and does not fit a byte. For -101 the result is -5.
  std::int32_t value = n / 10000000 * 128;
  std::int32_t power = 1;
  // The loop covers the seven lower digits. Its largest divisor is 10000000, which fits 32 bits.
  for (std::int32_t weight = 1; weight <= 64; weight *= 2, power *= 10) {
    value += n % (power * 10) / power * weight;
  }
  return value;
}

QString Hex(std::int32_t value) {
  // The cast shows a negative value in two's complement, so -1 prints as FFFFFFFF. Only short
  // results are padded: 5 gives 05, while 510 keeps its three digits as 1FE.
  const QString digits = QString::number(static_cast<std::uint32_t>(value), 16).toUpper();
  return digits.size() < 2 ? QLatin1Char('0') + digits : digits;
}

// Returns the lines without their line ends. An empty list stands both for empty text and for text
// with an unfinished last line, and KindOf takes neither for a program.
QStringList Lines(const std::string& text) {
  QStringList lines = Utf8(text).split(QStringLiteral("\r\n"));
  if (lines.isEmpty() || !lines.back().isEmpty()) return {};  // does not end in CR LF
  lines.removeLast();
  return lines;
}

// The values also index the names in Tally, so the order must stay the same in both places.
enum class Output { None, Assembly, UpperAssembly, C, About };

// Recognises a whole output by its line count and a few fixed lines. Cut-off text, two programs
// run together or a stray line break all give None, and so does an empty message window.
Output KindOf(const std::string& text) {
  if (text == pinloom::window::AboutText()) return Output::About;
  const QStringList lines = Lines(text);
  for (const QString& line : lines) {
    // Splitting at CR LF leaves a lone CR or LF inside a line. That would mean a pasted control
    // character had got into the program.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) return Output::None;
  }
  if (lines.size() == 72 && lines[0] == QStringLiteral(";============================") &&
      lines[71] == QStringLiteral(";=====程序结束=====")) {
    // The assembly listing has the same frame before and after upper-casing, so the include line
    // tells the two forms apart.
    if (lines[6] == QStringLiteral("    include\"s3c9454.reg\"")) return Output::Assembly;
    if (lines[6] == QStringLiteral("    INCLUDE\"S3C9454.REG\"")) return Output::UpperAssembly;
  }
  if (lines.size() == 52 && lines[0] == QStringLiteral("//======================") &&
      lines[1] == QStringLiteral("//MCU:S3F9454") && lines[51] == QStringLiteral("}")) {
    return Output::C;
  }
  return Output::None;
}

// Pairs an entry field with the name under which its text is stored in a Snapshot. The edit
// belongs to the form.
struct Field {
  const char* name;
  Edit* edit;
};

// What the checks know of the window at one moment. The run takes one before and one after each
// step and judges the step by comparing them.
struct Snapshot {
  std::string memo;
  bool upperCaseEnabled, saveEnabled;
  QString proposed;
  std::map<QString, QString> fields;  // name -> Text() as the program reads it
};

// How the recorder answers the save dialog, and what must follow.
enum class Answer { Cancel, NewFile, ExistingFile, MissingFolder, Folder, ShortWrite };
// A short write is forced through a file size limit, which is POSIX-specific: elsewhere the last
// answer is never picked.
const int kAnswers = pinloom::test::CanLimitFileSize() ? 6 : 5;

}  // namespace

// One long slot drives a single window through many steps, so faults that need a history can
// appear. After each step CheckStep returns an empty string or a description of the fault. The
// random generator, the recorder and the list of expected files carry over from step to step.
class PasteAnythingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (const char* seed = std::getenv("PINLOOM_PASTE_SEED")) {
      // Base 0 also accepts a hexadecimal seed with a 0x prefix.
      seed_ = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 0));
    }
    if (const char* steps = std::getenv("PINLOOM_PASTE_STEPS")) steps_ = std::atoi(steps);
    // Only the presence of the variable counts, so even an empty value or 0 turns tracing on.
    trace_ = std::getenv("PINLOOM_PASTE_TRACE") != nullptr;
    // Printed before the first step, so the seed is in the output even if the run ends in a crash.
    std::printf("paste-anything seed %u, %d steps\n", seed_, steps_);
  }
  // The form is local to the slot and gone by now, so any widget still here is a window or dialog
  // left open.
  void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

  void windowOnlyEverShowsItsOwnOutcomes();

 private:
  // The entry point of the checks. It looks at the dialogs first, then at the outcome of the
  // action, through CheckProgram after a generation and CheckSave after a save. CheckSave finishes
  // with CheckFiles.
  QString CheckStep(const Snapshot& before, const Snapshot& after);
  QString CheckDialogs(const Snapshot& before, const Snapshot& after);
  QString CheckProgram(const Snapshot& after, Output kind);
  QString CheckSave(const Snapshot& before, const Snapshot& after);
  QString CheckFiles();
  Snapshot Take() const;
  void Tally(const Snapshot& before, const Snapshot& after);
  QString RandomText();
  void Trace(int step, const QString& what) const {
    if (!trace_) return;
    std::printf("%d: %s\n", step, qPrintable(what));
    // Flushed before the action runs, so that the last printed line names the step that crashed.
    std::fflush(stdout);
  }
  // Gives 0 to count - 1, so count must be at least 1. This overload takes the sizes of the sample
  // arrays, the other one plain ints.
  int Pick(std::size_t count) {
    // The standard fixes the numbers of mt19937 but not how the distribution uses them. The same
    // seed can therefore give other steps with another standard library.
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(rng_);
  }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

  std::uint32_t seed_ = kDefaultSeed;
  int steps_ = kDefaultSteps;
  bool trace_ = false;
  std::mt19937 rng_;
  pinloom::test::RecordingDialogs dialogs_;
  // Points at the form local to the slot, for the check methods, and is cleared when the run
  // completes.
  TForm9454* form_ = nullptr;
  std::vector<Field> fields_;
  QTemporaryDir dir_;
  std::map<QString, QByteArray> files_;  // every file in dir_ and its bytes
  // One counter serves every kind of file name, so a new path does not repeat an earlier one.
  int fileCount_ = 0;
  std::map<QString, int> tally_;  // what the run went through, printed at its end

  // The step under way.
  enum class Action { Paste, Run, ToC, ToB, Save, About } action_ = Action::Paste;
  // Null in every step that is not a paste. CheckDialogs relies on this to reject a message that
  // only a paste may cause.
  const Field* pasted_ = nullptr;
  Answer answer_ = Answer::Cancel;
  QString savePath_;  // what the save dialog answers
};

QString PasteAnythingTest::RandomText() {
  // Most texts are integers, so that whole programs come out of the fields now and then.
  QString text;
  // Six of the ten cases give digits with at most a sign, one mixes pieces, one joins two samples
  // and two give a single sample.
  switch (Pick(10)) {
    case 0:
    case 1:
    case 2:  // digits, often over-long
      for (int n = 1 + Pick(14); n > 0; --n) text += QChar(u'0' + Pick(10));
      return text;
    case 3:
    case 4:  // a level text, now and then with another digit in it
      // Zero to nine digits, so the text can be empty or one longer than eight.
      for (int n = Pick(10); n > 0; --n) {
        // About one digit in twelve is 2 to 9 and the others are 0 or 1. This reaches level texts
        // that are integers but not binary.
        text += QChar(Pick(12) == 0 ? u'2' + Pick(8) : u'0' + Pick(2));
      }
      return text;
    case 5:  // a signed count
      // From -299 to +299, so counts fall inside 0 to 255 as well as beyond both ends.
      text = QLatin1String(Pick(2) ? "-" : "+") + QString::number(Pick(300));
      return text;
    case 6:  // a mix of pieces, now and then with a NUL in it
      for (int n = 1 + Pick(9); n > 0; --n) {
        text += QString::fromUtf8(kPieces[Pick(std::size(kPieces))]);
      }
      // The NUL goes in afterwards as a QChar, at any place from the start to the end, because
      // fromUtf8 on a plain C string would stop at it.
      if (Pick(8) == 0) text.insert(Pick(static_cast<int>(text.size()) + 1), QChar(u'\0'));
      return text;
    case 7:  // two samples joined
      return QString::fromUtf8(kSamples[Pick(std::size(kSamples))]) +
             QString::fromUtf8(kSamples[Pick(std::size(kSamples))]);
    default:
      return QString::fromUtf8(kSamples[Pick(std::size(kSamples))]);
  }
}

Snapshot PasteAnythingTest::Take() const {
  Snapshot s{form_->MemoDisplay->Text(),
             form_->ButtonToB->isEnabled(),
             form_->ButtonSave->isEnabled(),
             form_->ProposedFileName(),
             {}};
  // Fields are read through Text(), so the snapshot holds what the program gets from them.
  for (const Field& field : fields_) s.fields[field.name] = Utf8(field.edit->Text());
  return s;
}

void PasteAnythingTest::windowOnlyEverShowsItsOwnOutcomes() {
  QVERIFY(dir_.isValid());
  // An existing folder, later given as a file name by Answer::Folder to make creating the file
  // fail.
  QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
  rng_.seed(seed_);
  TForm9454 form(dialogs_);
  form_ = &form;
  // The defaults at the end of the run follow this same order. pasted_ points into this vector, so
  // it must not change once the steps have begun.
  fields_ = {{"EditFreq", form.EditFreq},   {"EditP0", form.EditP0},
             {"EditP1", form.EditP1},       {"EditP2", form.EditP2},
             {"EditT0Cnt", form.EditT0Cnt}, {"EditPWMCnt", form.EditPWMCnt}};
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  QStringList log;
  for (int step = 0; step < steps_; ++step) {
    const Snapshot before = Take();
    // Emptied so that the list holds only the boxes of this step. The recorder's proposals are not
    // emptied, which is why CheckSave looks at the last one.
    dialogs_.shown.clear();
    pasted_ = nullptr;
    QString what;

    const int roll = Pick(100);
    // Out of 100 steps about 55 paste, 12 generate assembly, 12 generate C, 7 upper-case, 10 save
    // and 4 show About.
    action_ = roll < 55   ? Action::Paste
              : roll < 67 ? Action::Run
              : roll < 79 ? Action::ToC
              : roll < 86 ? Action::ToB
              : roll < 96 ? Action::Save
                          : Action::About;
    // Pressing a disabled button would only waste the step. At the start and after About neither
    // button is enabled, so these rolls become pastes.
    if ((action_ == Action::ToB && !before.upperCaseEnabled) ||
        (action_ == Action::Save && !before.saveEnabled)) {
      action_ = Action::Paste;
    }

    switch (action_) {
      case Action::Paste: {
        pasted_ = &fields_[static_cast<std::size_t>(Pick(static_cast<int>(fields_.size())))];
        const QString text = RandomText();
        const bool whole = Pick(5) != 0;  // else at the end of what is there
        what = QStringLiteral("paste %1 %2%3")
                   .arg(QLatin1String(pasted_->name), Escaped(text),
                        whole ? QString() : QStringLiteral(" at the end"));
        Trace(step, what);
        // With everything selected the paste replaces the text. Otherwise the cursor goes to the
        // end without a selection, and the paste extends what is there, perhaps past the field's
        // limit.
        if (whole) {
          pasted_->edit->selectAll();
        } else {
          pasted_->edit->end(false);
        }
        QApplication::clipboard()->setText(text);
        pasted_->edit->Paste();
        break;
      }
      case Action::Save: {
        // Pick stays below kAnswers, so the cast gives a valid Answer, and ShortWrite only where a
        // file size limit can be set.
        answer_ = static_cast<Answer>(Pick(kAnswers));
        savePath_ = QString();  // null: cancel
        if (answer_ == Answer::ExistingFile || answer_ == Answer::ShortWrite) {
          // Another file of the folder, or one made now with bytes of its own.
          if (files_.empty() || Pick(3) == 0) {
            const QString path = dir_.filePath(QStringLiteral("kept %1.src").arg(++fileCount_));
            QByteArray bytes = "previous content " + QByteArray::number(fileCount_) + "\r\n";
            // The file closes at the end of this block, before the save under test opens the same
            // path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            files_[path] = bytes;
          }
          // The choice runs over every file known so far, so a save can overwrite an earlier
          // program as well as one of the prepared files.
          auto it = files_.begin();
          std::advance(it, Pick(static_cast<int>(files_.size())));
          savePath_ = it->first;
        } else if (answer_ == Answer::NewFile) {
          // Half of the names hold Chinese characters and the rest have no extension, so both
          // kinds reach the file code.
          savePath_ = dir_.filePath(
              (Pick(2) ? QStringLiteral("程序%1.src") : QStringLiteral("out%1")).arg(++fileCount_));
        } else if (answer_ == Answer::MissingFolder) {
          savePath_ = dir_.filePath(QStringLiteral("missing%1/VOVEda.c").arg(++fileCount_));
        } else if (answer_ == Answer::Folder) {
          savePath_ = dir_.filePath(QStringLiteral("folder"));
        } else {
          savePath_.clear();
        }
        // Indexed by the value of answer_, so the order must match the enum.
        const char* kinds[] = {"cancel",         "new file", "existing file",
                               "missing folder", "folder",   "existing file, short write"};
        what = QStringLiteral("save, answered %1 %2")
                   .arg(QLatin1String(kinds[static_cast<int>(answer_)]), Escaped(savePath_));
        Trace(step, what);
        // Below any program's size, so the write stops short.
        std::optional<pinloom::test::FileSizeLimit> limit =
            answer_ == Answer::ShortWrite ? pinloom::test::FileSizeLimit::Set(256) : std::nullopt;
        QVERIFY(limit || answer_ != Answer::ShortWrite);
        // A list holding one null string makes the dialog answer with a cancel, while an empty
        // list would hold no answer for it.
        dialogs_.saveAnswers = QStringList{savePath_};
        QTest::mouseClick(form.ButtonSave, Qt::LeftButton);
        dialogs_.saveAnswers.clear();  // a disabled button asked nothing
        // Lifted before the checks and the following steps, which write files of their own.
        limit.reset();
        break;
      }
      default: {
        QPushButton* button = action_ == Action::Run   ? form.ButtonRun
                              : action_ == Action::ToC ? form.ButtonToC
                              : action_ == Action::ToB ? form.ButtonToB
                                                       : form.ButtonAbout;
        what = QStringLiteral("press %1").arg(button->objectName());
        Trace(step, what);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
      }
    }

    const Snapshot after = Take();
    // The last two texts go in with one arg call, which substitutes both in a single pass. A
    // percent sign followed by a digit in the first text would not be taken for a place to fill.
    log << QStringLiteral("%1: %2 -> %3")
               .arg(step)
               .arg(what, dialogs_.shown.join(QStringLiteral("; ")));
    // For a save this also records the new file content in files_, so it must run once for each
    // step and in order.
    const QString fault = CheckStep(before, after);
    Tally(before, after);
    if (!fault.isEmpty()) {
      QStringList fieldTexts;
      // The texts are escaped because the field at fault may hold just the characters a log would
      // not show.
      for (const auto& [name, text] : after.fields) fieldTexts << name + "=" + Escaped(text);
      const QString report =
          QStringLiteral(
              "seed %1, step %2: %3\nfields after: %4\nmessage window after: %5\n"
              "steps (last 12):\n  %6")
              .arg(seed_)
              .arg(step)
              .arg(fault, fieldTexts.join(QLatin1Char(' ')), Escaped(Utf8(after.memo).left(400)),
                   log.mid(std::max<qsizetype>(0, log.size() - 12)).join(QStringLiteral("\n  ")));
      // The first fault ends the run, since later steps would start from a window already known to
      // be wrong.
      QFAIL(qPrintable(report));
    }
  }

  QStringList tally;
  for (const auto& [outcome, count] : tally_) {
    tally << QStringLiteral("%1 %2").arg(count).arg(outcome);
  }
  std::printf("outcomes: %s\n", qPrintable(tally.join(QStringLiteral(", "))));

  // The window goes on: the default texts give the default program again.
  dialogs_.shown.clear();
  // In the order of fields_, so each text reaches the field it belongs to.
  const char* defaults[] = {"4000000", "00000000", "00000000", "00000000", "0", "0"};
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i].edit->selectAll();
    QApplication::clipboard()->setText(QString::fromLatin1(defaults[i]));
    fields_[i].edit->Paste();
  }
  QTest::mouseClick(form.ButtonRun, Qt::LeftButton);
  QCOMPARE(dialogs_.shown, QStringList());
  QFile golden(QStringLiteral(PINLOOM_GOLDEN_DIR "/default.src"));
  QVERIFY(golden.open(QIODevice::ReadOnly));
  // The comparison is made in GBK, the encoding of saved files, and must match the golden file
  // byte for byte. A trace of the pasted texts left in the window would show here.
  QCOMPARE(QByteArray::fromStdString(pinloom::text::ToGbk(form.MemoDisplay->Text())),
           golden.readAll());
  form_ = nullptr;
}

// Counts what a step did and showed, so that a run tells which outcomes it reached.
void PasteAnythingTest::Tally(const Snapshot& before, const Snapshot& after) {
  // Pasted text inside quotes is replaced by an ellipsis, or nearly every error would get a count
  // of its own. The pattern reaches to the last quote and across line breaks, because the pasted
  // text may contain either.
  static const QRegularExpression quoted(QStringLiteral("'.*'"),
                                         QRegularExpression::DotMatchesEverythingOption);
  const char* actions[] = {"pastes", "assembly presses", "C presses", "upper-case presses",
                           "saves",  "About presses"};
  ++tally_[QLatin1String(actions[static_cast<int>(action_)])];
  // Counts only steps that changed the message window. Generating the same program twice in a row
  // adds one program but two presses.
  if (after.memo != before.memo) {
    const char* kinds[] = {"", "assembly programs", "upper-case programs", "C programs",
                           "About texts"};
    ++tally_[QLatin1String(kinds[static_cast<int>(KindOf(after.memo))])];
  }
  // Taken by value because the text is shortened for counting, while the recorder keeps the
  // original.
  for (QString shown : dialogs_.shown) {
    shown.replace(quoted, QStringLiteral("'…'"));
    if (shown.startsWith(QStringLiteral("error: Cannot create file"))) {
      // The path differs from step to step, so these errors are counted under one shortened text.
      shown = QStringLiteral("error: Cannot create file ….");
    }
    ++tally_[shown];
  }
}

// Returns the first fault found, or an empty string. Dialogs come first because the checks after
// them read the outcome from the boxes shown, so those must already be known to be plausible.
QString PasteAnythingTest::CheckStep(const Snapshot& before, const Snapshot& after) {
  if (QString fault = CheckDialogs(before, after); !fault.isEmpty()) return fault;

  if (after.memo != before.memo && KindOf(after.memo) == Output::None) {
    return QStringLiteral(
        "the message window holds neither its previous text nor one whole program");
  }
  // Looking at the last box is enough: CheckDialogs has already refused an error box with another
  // box after it.
  const bool failed =
      !dialogs_.shown.isEmpty() && dialogs_.shown.back().startsWith(QStringLiteral("error: "));
  const bool keptState =
      after.memo == before.memo && after.upperCaseEnabled == before.upperCaseEnabled &&
      after.saveEnabled == before.saveEnabled && after.proposed == before.proposed;

  switch (action_) {
    case Action::Paste: {
      if (!keptState) return QStringLiteral("a paste changed the message window or its buttons");
      // A count the calculators read stays within 0..255: a pasted one outside is reset.
      if (pasted_->edit == form_->EditT0Cnt || pasted_->edit == form_->EditPWMCnt) {
        const auto count = NumberValue(after.fields.at(QLatin1String(pasted_->name)));
        // Compared as float, so 255.000001 rounds to 255 and counts as inside the range. Text that
        // is no number is left alone here and may stay in the field.
        if (count && (static_cast<float>(*count) > 255 || static_cast<float>(*count) < 0)) {
          return QStringLiteral("a count outside 0..255 was left in the field");
        }
      }
      break;
    }
    case Action::Run:
    case Action::ToC: {
      if (failed) {
        // A failed generation must be all or nothing: the old program, both button states and the
        // proposed name stay as they were.
        if (!keptState)
          return QStringLiteral("a failed generation changed the message window or its buttons");
        break;
      }
      const bool assembly = action_ == Action::Run;
      // Upper case is offered only for assembly and saving for both languages. The proposed name
      // goes back to its default even if a file was chosen before.
      if (after.upperCaseEnabled != assembly || !after.saveEnabled ||
          after.proposed !=
              (assembly ? QStringLiteral("VOVEda.src") : QStringLiteral("VOVEda.c"))) {
        return QStringLiteral("wrong button states or proposed name after a generation");
      }
      return CheckProgram(after, assembly ? Output::Assembly : Output::C);
    }
    case Action::ToB: {
      if (!dialogs_.shown.isEmpty()) return QStringLiteral("upper case showed a dialog");
      // Compared by code point, so a character outside the basic plane is one entry and both texts
      // line up index by index.
      const QList<uint> from = Utf8(before.memo).toUcs4();
      const QList<uint> to = Utf8(after.memo).toUcs4();
      if (KindOf(after.memo) != Output::UpperAssembly || from.size() != to.size()) {
        return QStringLiteral("upper case did not give an upper-case assembly program");
      }
      for (qsizetype i = 0; i < from.size(); ++i) {
        const char32_t b = from[i];
        const char32_t a = to[i];
        // ASCII small letters must change, as d (0x64) to D (0x44), and other ASCII must not.
        // Beyond ASCII either result is accepted, because a letter whose capital is outside GBK
        // stays small.
        const bool ok = (b >= 'a' && b <= 'z') ? a == b - 32
                        : b >= 0x80            ? a == b || a == QChar::toUpper(b)
                                               : a == b;
        if (!ok)
          return QStringLiteral("upper case turned U+%1 into U+%2")
              .arg(static_cast<uint>(b), 0, 16)
              .arg(static_cast<uint>(a), 0, 16);
      }
      if (after.upperCaseEnabled != before.upperCaseEnabled ||
          after.saveEnabled != before.saveEnabled || after.proposed != before.proposed) {
        return QStringLiteral("upper case changed the buttons or the proposed name");
      }
      break;
    }
    case Action::Save:
      return CheckSave(before, after);
    case Action::About:
      // About keeps the proposed name, so the name of the last generation or save is still there
      // afterwards.
      if (after.memo != pinloom::window::AboutText() || after.upperCaseEnabled ||
          after.saveEnabled || after.proposed != before.proposed || !dialogs_.shown.isEmpty()) {
        return QStringLiteral("About did not show the About text with both buttons disabled");
      }
      break;
  }
  return {};
}

QString PasteAnythingTest::CheckDialogs(const Snapshot& before, const Snapshot& after) {
  // The quoted text is captured up to the last quote and across line breaks, since a pasted text
  // can contain either. The \z demands the exact end of the message.
  static const QRegularExpression integerError(
      QStringLiteral("^error: '(.*)' is not a valid integer value\\.\\z"),
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression realError(
      QStringLiteral("^error: '(.*)' is not a valid floating point value\\.\\z"),
      QRegularExpression::DotMatchesEverythingOption);
  const bool generating = action_ == Action::Run || action_ == Action::ToC;
  // Empty for steps other than a paste, so the comparisons with field names below fail for them.
  const QString pasted = pasted_ ? QLatin1String(pasted_->name) : QString();
  const auto field = [&](const char* name) { return after.fields.at(QLatin1String(name)); };

  for (qsizetype i = 0; i < dialogs_.shown.size(); ++i) {
    const QString& shown = dialogs_.shown[i];
    const bool last = i + 1 == dialogs_.shown.size();
    const QString where = QStringLiteral("'%1': ").arg(Escaped(shown));
    // Plain messages may come before an error, but the error must end the handler.
    if (shown.startsWith(QStringLiteral("error: ")) && !last) {
      return where + QStringLiteral("the handler went on after an error box");
    }
    if (shown == "message: " + kFloorMessage) {
      if (!generating || field("EditFreq") != QStringLiteral("4000000")) {
        return where + QStringLiteral("not from a generation, or the frequency was not reset");
      }
    } else if (shown == "message: " + kCapMessage) {
      if (pasted != QStringLiteral("EditFreq") || field("EditFreq") != QStringLiteral("10000000")) {
        return where +
               QStringLiteral("not from a frequency paste, or the frequency was not capped");
      }
    } else if (shown == "message: " + kRangeMessage) {
      // Above the range the count becomes 255, below it 0.
      const QString reset =
          (pasted == QStringLiteral("EditT0Cnt") || pasted == QStringLiteral("EditPWMCnt"))
              ? after.fields.at(pasted)
              : QString();
      // An empty reset stands for a message outside a count paste and fails both comparisons, so
      // one test covers the wrong origin and the wrong value.
      if (reset != QStringLiteral("255") && reset != QStringLiteral("0")) {
        return where + QStringLiteral("not from a count paste, or the count was not reset");
      }
    } else if (shown == "message: " + kCrystalMessage) {
      // The frequency as the timer saw it: a generation may reset it afterwards.
      const auto frequency = NumberValue(before.fields.at(QStringLiteral("EditFreq")));
      // A frequency of 400000 explains this message even if the same generation then resets the
      // field to 4000000. For that reason the value from before the step is the one examined.
      if ((pasted != QStringLiteral("EditT0Cnt") && !generating) || !frequency ||
          *frequency >= 500000) {
        return where + QStringLiteral("shown without a timer 0 run on a frequency below 500000");
      }
    } else if (const auto m = integerError.match(shown); m.hasMatch()) {
      // Only a generation converts to integers; the text named is the first that is none.
      const QString text = m.captured(1);
      // The test reads the quoted text itself. If it finds an integer there, the window has
      // refused a valid one.
      if (!generating || IntegerValue(text)) {
        return where + QStringLiteral("an integer error outside a generation, or on an integer");
      }
      // Assembly converts only the frequency, because the other fields go into it as text. C
      // converts six fields in this order, so with "abc" in EditP0 and "1.5" in EditT0Cnt the
      // error must name "abc".
      QStringList order{QStringLiteral("EditFreq")};
      if (action_ == Action::ToC) {
        order << QStringLiteral("EditP0") << QStringLiteral("EditP1") << QStringLiteral("EditP2")
              << QStringLiteral("EditT0Cnt") << QStringLiteral("EditPWMCnt");
      }
      QString first;
      for (const QString& name : order) {
        if (!IntegerValue(after.fields.at(name))) {
          first = after.fields.at(name);
          break;
        }
      }
      if (text != first) {
        return where + QStringLiteral("expected the integer error to name %1").arg(Escaped(first));
      }
    } else if (const auto m2 = realError.match(shown); m2.hasMatch()) {
      const QString text = m2.captured(1);
      // Only the frequency and the two counts are read as floating point, so an error quoting a
      // level text would come from the wrong field.
      const bool inField =
          text == field("EditFreq") || text == field("EditT0Cnt") || text == field("EditPWMCnt");
      if (!inField || NumberValue(text)) {
        return where + QStringLiteral("names no frequency or count text, or a number");
      }
    } else if (shown == QStringLiteral("error: Floating point division by zero.")) {
      // A pasted count from -2 to 0 (exclusive) makes a period of zero counts.
      const auto count = NumberValue(field("EditT0Cnt"));
      if (pasted != QStringLiteral("EditT0Cnt") || !count || *count <= -2 || *count >= 0 ||
          after.fields.at(QStringLiteral("EditT0Cnt")).isEmpty()) {
        return where + QStringLiteral("a division by zero that no zero period explains");
      }
    } else if (action_ != Action::Save) {
      // Boxes of a save are left to CheckSave, which knows the exact list to expect for the answer
      // given.
      return where + QStringLiteral("not one of the window's messages");
    }
  }
  return {};
}

// Holds the generated text against the fields as they stand after the generation, because empty or
// unusable texts are replaced during it.
QString PasteAnythingTest::CheckProgram(const Snapshot& after, Output kind) {
  if (KindOf(after.memo) != kind)
    return QStringLiteral("the generation did not give a whole program of its kind");
  const QStringList lines = Lines(after.memo);
  const auto field = [&](const char* name) { return after.fields.at(QLatin1String(name)); };
  for (const auto& [name, text] : after.fields) {
    if (text.isEmpty()) return name + QStringLiteral(" is still empty after a generation");
  }
  const auto frequency = IntegerValue(field("EditFreq"));
  // Lower frequencies are reset by a generation, so one left in the field next to a finished
  // program is a fault.
  if (!frequency || *frequency < 500000) {
    return QStringLiteral("a program for a frequency that is no integer from 500000 up");
  }
  struct Expected {
    // Counted from 1, as an editor shows it. One is taken off at the lookup.
    int line;
    QString text;
  };
  std::vector<Expected> expected;
  if (kind == Output::Assembly) {
    // The assembly listing carries the field texts unchanged, so leading zeros and digits other
    // than 0 and 1 must appear in it as typed.
    expected = {{5, QStringLiteral(";   系统晶振：") + field("EditFreq") + QStringLiteral("Hz")},
                {37, QStringLiteral("    ld p0,#") + field("EditP0") + QLatin1Char('b')},
                {38, QStringLiteral("    ld p1,#") + field("EditP1") + QLatin1Char('b')},
                {39, QStringLiteral("    ld p2,#") + field("EditP2") + QLatin1Char('b')},
                {48, QStringLiteral("    ld t0data,#") + field("EditT0Cnt")},
                {51, QStringLiteral("    ld pwmdata,#") + field("EditPWMCnt")}};
  } else {
    expected = {{3, QStringLiteral("//系统晶振:") + field("EditFreq") + QStringLiteral("Hz")}};
    const struct {
      int line;
      const char* field;
      const char* prefix;
      // True for a level text, whose digits are weighted as bits, and false for a count printed by
      // its own value. EditP0 with 00000101 gives P0=0x05; and EditT0Cnt with 200 gives
      // T0DATA=0xC8;.
      bool bits;
    } values[] = {{21, "EditP0", "    P0=0x", true},
                  {22, "EditP1", "    P1=0x", true},
                  {23, "EditP2", "    P2=0x", true},
                  {30, "EditT0Cnt", "    T0DATA=0x", false},
                  {32, "EditPWMCnt", "    PWMDATA=0x", false}};
    for (const auto& v : values) {
      const auto value = IntegerValue(field(v.field));
      if (!value)
        return QStringLiteral("a C program for a %1 that is no integer")
            .arg(QLatin1String(v.field));
      const std::int32_t printed = v.bits ? BitWeightedValue(*value) : *value;
      expected.push_back({v.line, QLatin1String(v.prefix) + Hex(printed) + QLatin1Char(';')});
    }
  }
  for (const Expected& e : expected) {
    // KindOf has fixed the number of lines at 72 or 52 and the highest line asked for is 51 or 32,
    // so the index stays in range.
    if (lines[e.line - 1] != e.text) {
      return QStringLiteral("line %1 is %2, expected %3")
          .arg(e.line)
          .arg(Escaped(lines[e.line - 1]), Escaped(e.text));
    }
  }
  return {};
}

QString PasteAnythingTest::CheckSave(const Snapshot& before, const Snapshot& after) {
  // Earlier proposals stay in the list, so the last entry is the one from this save. It must be
  // the name the window held before the dialog was answered.
  if (dialogs_.proposals.isEmpty() || dialogs_.proposals.back() != before.proposed) {
    return QStringLiteral("the save dialog did not propose %1").arg(Escaped(before.proposed));
  }
  if (after.memo != before.memo || after.upperCaseEnabled != before.upperCaseEnabled ||
      after.saveEnabled != before.saveEnabled) {
    return QStringLiteral("saving changed the message window or its buttons");
  }
  const QString path = savePath_;
  // The chosen path becomes the proposed name even when writing it fails. Only a cancelled dialog
  // leaves the old name.
  if (after.proposed != (answer_ == Answer::Cancel ? before.proposed : path)) {
    return QStringLiteral("the proposed name is %1 after the save").arg(Escaped(after.proposed));
  }
  QStringList expectedShown;
  switch (answer_) {
    case Answer::Cancel:
      break;
    case Answer::NewFile:
    case Answer::ExistingFile:
      // The expected bytes come from the message window's text in GBK, and the entry must be
      // stored before CheckFiles runs. The failing answers leave files_ alone, so CheckFiles then
      // demands that the old files are unchanged.
      files_[path] = QByteArray::fromStdString(pinloom::text::ToGbk(after.memo));
      break;
    case Answer::MissingFolder:
    case Answer::Folder:
      expectedShown << "error: Cannot create file " + QDir::toNativeSeparators(path) + ".";
      break;
    case Answer::ShortWrite:
      expectedShown << QStringLiteral("error: Stream write error.");
      break;
  }
  if (dialogs_.shown != expectedShown) {
    return QStringLiteral("the save showed [%1], expected [%2]")
        .arg(dialogs_.shown.join(QStringLiteral("; ")), expectedShown.join(QStringLiteral("; ")));
  }
  return CheckFiles();
}

// The folder holds exactly the files saved or made, each with the bytes it should have.
QString PasteAnythingTest::CheckFiles() {
  QStringList found;
  // Hidden and system files and subfolders are included, so a temporary file left by a save is
  // found wherever it lies.
  QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next();
  // Both lists go through the same sort, so that the order in which the folder is read does not
  // matter.
  found.sort();
  QStringList wanted;
  for (const auto& [path, bytes] : files_) wanted << path;
  wanted.sort();
  if (found != wanted) {
    return QStringLiteral("the folder holds [%1], expected [%2]")
        .arg(found.join(QStringLiteral(", ")), wanted.join(QStringLiteral(", ")));
  }
  // Every known file is read again after each save, not just the one written, so damage to another
  // file is noticed at the step that caused it.
  for (const auto& [path, bytes] : files_) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read %1").arg(path);
    if (file.readAll() != bytes)
      return QStringLiteral("%1 does not hold the bytes it should").arg(path);
  }
  // The listing above holds files only, so the removal of this folder would go unnoticed without a
  // check of its own.
  if (!QFileInfo(dir_.filePath(QStringLiteral("folder"))).isDir()) {
    return QStringLiteral("the folder answered as a file name is gone");
  }
  return {};
}

// The C locale is set before the window exists, so number formatting is the same on every machine.
// The exit code comes from qExec and is nonzero when the run finds a fault.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  PasteAnythingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "paste_anything_test.moc"
