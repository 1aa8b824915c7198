/*
 * Turns a program message and its arguments into a finished text in Russian or English, and a
 * system error into a short reason. Each message has one row in a constant table, placed at the
 * message's numeric value, so LangText reaches it by indexing; a compile-time check keeps the
 * table and the enumeration in step. LangText copies the row's pattern and puts the arguments
 * where its numbered markers stand. SystemReason narrows an error_code to its errno value where
 * the category allows it, asks LangText for the common causes and leaves the wording of the rest
 * to the library.
 */
#include "texts/program_text.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// One row of the message table. A pattern is plain text with the markers %1 to %9, which stand for
// the first to the ninth argument; a marker may come twice, as %1 does in PositionCountCut. One
// argument list serves both languages, so a number must mean the same thing in both patterns of a
// row, though each may put its markers in the order its grammar wants. A new message needs its
// enumerator before Count and its row at the same place in the table.
struct ProgramTextEntry {
  // Read only by InIdOrder, while compiling. LangText finds a row by its position and does not
  // look at this field, so its use is to tie the row to its enumerator: a row put in the wrong
  // place stops the build instead of showing the text of another message.
  ProgramMessage id;
  // The pattern for language 0. Both patterns are views of string literals, which live as long as
  // the program, so rows own nothing and the whole table can be a compile-time constant.
  std::string_view russian;
  // The pattern for every language other than 0.
  std::string_view english;
};

using M = ProgramMessage;

// One entry per message, in the order of the ids.
constexpr ProgramTextEntry kProgramTexts[] = {
    {M::ValueOutside, "%1 = %2, вне диапазона %3..%4", "%1 is %2, outside %3..%4"},
    {M::FileNameOutsideFolder, "%1: имя файла \"%2\" указывает за пределы папки модели",
     "%1 file name \"%2\" lies outside the model folder"},
    {M::FileSizeModelRecord, "содержит %1 байт, запись модели %2", "holds %1 bytes, a model record %2"},
    {M::FileSizeVectorTable, "содержит %1 байт, таблица векторов %2", "holds %1 bytes, a vector table %2"},
    {M::FileSizeOldLayout, "содержит %1 байт, запись прежней версии %2", "holds %1 bytes, the earlier layout %2"},
    {M::FileLineError, "%1, строка %2: %3", "%1, line %2: %3"},
    {M::FileMissing, "%1: файл не найден", "%1: missing"},
    {M::FileNotRegular, "%1: не удаётся прочитать (это не обычный файл)", "%1: cannot be read (not a regular file)"},
    {M::FileNotOpened, "%1: не удаётся открыть (%2)", "%1: cannot be opened (%2)"},
    {M::FileReadError, "%1: ошибка чтения", "%1: read error"},
    {M::FileLonger, "%1: длиннее своей записи (%2 байт)", "%1: longer than its record (%2 bytes)"},
    {M::FileShorter, "%1: короче своей записи (%2 байт)", "%1: shorter than its record (%2 bytes)"},
    {M::WhatUnitIndex, "номер единицы измерения %1", "unit index %1"},
    {M::WhatTimeUnitIndex, "номер единицы времени", "time unit index"},
    {M::WhatContourCount, "число контуров", "contour count"},
    {M::WhatOrderContour, "номер %1-го контура в порядке решения", "contour number %1 of the solving order"},
    {M::WhatContourVectorCount, "контур %1, число векторов", "contour %1 vector count"},
    {M::WhatContourVector, "контур %1, вектор", "contour %1 vector"},
    {M::WhatContourUnknownVector, "контур %1, искомый вектор", "contour %1 unknown vector"},
    {M::WhatContourUnknownKind, "контур %1, вид искомого параметра", "contour %1 unknown kind"},
    {M::WhatContourStartVector, "контур %1, начальный вектор", "contour %1 start vector"},
    {M::WhatContourFailureVector, "контур %1, вектор размыкания", "contour %1 failure vector"},
    {M::WhatVectorCount, "число векторов", "vector count"},
    {M::WhatPositionCount, "число положений", "position count"},
    {M::WhatArgumentCount, "число аргументов", "argument count"},
    {M::WhatArgumentVector, "аргумент %1, вектор", "argument %1 vector"},
    {M::WhatArgumentKind, "аргумент %1, вид параметра", "argument %1 kind"},
    {M::WhatArgument, "аргумент %1", "argument %1"},
    {M::WhatWorkingTime, "время работы", "working time"},
    {M::WhatForceCount, "число сил", "force count"},
    {M::WhatMomentCount, "число моментов", "moment count"},
    {M::WhatForceVector, "сила %1, вектор", "force %1 vector"},
    {M::WhatForceApplication, "сила %1, вектор приложения", "force %1 application vector"},
    {M::WhatForceDirection, "сила %1, вектор направления", "force %1 direction vector"},
    {M::WhatForce, "сила %1", "force %1"},
    {M::WhatMomentVector, "момент %1, вектор", "moment %1 vector"},
    {M::WhatMomentApplication, "момент %1, вектор приложения", "moment %1 application vector"},
    {M::WhatMoment, "момент %1", "moment %1"},
    {M::WhatCurveCountReducedLoads, "число кривых приведённых нагрузок", "reduced loads curve count"},
    {M::WhatCurveCountDynParams, "число кривых динамических параметров", "dynamic parameters curve count"},
    {M::WhatDynParamsVector, "вектор динамических параметров", "dynamic parameters vector"},
    {M::WhatCurveCountKinDiagrams, "число кривых кинематических диаграмм", "kinematic diagrams curve count"},
    {M::WhatKinDiagramVector, "вектор кинематических диаграмм", "kinematic diagram vector"},
    {M::WhatCurveCountDependencies, "число кривых зависимостей", "dependencies curve count"},
    {M::WhatCurveCountSums, "число кривых сумм", "sums curve count"},
    {M::WhatCurveCountAngles, "число кривых разностей углов", "angle differences curve count"},
    {M::WhatLinkSource, "вектор %1, источник связи", "vector %1 link source"},
    {M::WhatLinkParameter, "вектор %1, параметр связи", "vector %1 link parameter"},
    {M::WhatLinkType, "вектор %1, вид связи", "vector %1 link type"},
    {M::WhatCentreCount, "вектор %1, число центров масс", "vector %1 centre count"},
    {M::WhatPowerUnit, "номер единицы мощности", "power unit index"},
    {M::WhatSpecificPowerForm, "вид удельной мощности", "specific power form"},
    {M::WhatEfficiencyForm, "вид КПД", "efficiency form"},
    {M::WhatSpringVector, "вектор пружины", "spring vector"},
    {M::NameEmpty, "Имя модели пусто", "The model name is empty"},
    {M::NameControlCharacter, "Имя модели \"%1\" содержит управляющий символ",
     "The model name \"%1\" holds a control character"},
    {M::NameSeparator, "Имя модели \"%1\" содержит разделитель пути", "The model name \"%1\" holds a path separator"},
    {M::NameWildcard, "Имя модели \"%1\" содержит символ шаблона", "The model name \"%1\" holds a wildcard"},
    {M::NameNotCp1251, "Имя модели \"%1\" содержит символы вне кодировки Windows-1251",
     "The model name \"%1\" holds characters outside Windows-1251"},
    {M::NameTooLong, "Имя модели \"%1\" слишком длинное", "The model name \"%1\" is too long"},
    {M::FolderNotCreated, "Не удаётся создать папку %1 (%2)", "The folder %1 cannot be created (%2)"},
    {M::NotAFolder, "%1 не является папкой", "%1 is not a folder"},
    {M::FolderNotReadable, "Не удаётся прочитать папку %1 (%2)", "The folder %1 cannot be read (%2)"},
    {M::FolderInsideModel, "Новая папка %1 находится внутри папки модели %2",
     "The new folder %1 lies inside the model folder %2"},
    {M::FileNotWritten, "%1: не удалось записать", "%1: could not be written"},
    {M::FileNotCreated, "%1: не удалось создать", "%1: could not be created"},
    {M::FileNotClosed, "%1: не удалось закрыть", "%1: could not be closed"},
    {M::BlankRecordsNotWritten, "%1: не удалось записать пустые записи", "%1: the blank records could not be written"},
    {M::PreviousSeriesNotClosed, "не удалось закрыть файл ряда значений прежней модели",
     "a series file of the previous model could not be closed"},
    {M::SeriesNotClosed, "не удалось закрыть файл ряда значений", "a series file could not be closed"},
    {M::ModelNotWrittenInto, "Не удалось записать модель в %1:\n%2", "The model could not be written into %1:\n%2"},
    {M::ModelReadBut, "Модель из %1 считана, но:\n%2", "The model of %1 was read, but:\n%2"},
    {M::ModelNotSaved, "Модель не записана:\n%1", "The model was not saved:\n%1"},
    {M::ModelNotSavedIn, "Модель не записана в %1:\n%2", "The model was not saved in %1:\n%2"},
    {M::NewModelNotWritten, "Новая модель не записана:\n%1", "The new model was not written:\n%1"},
    {M::ImportNotWritten, "Считанная модель не записана:\n%1", "The imported model was not written:\n%1"},
    {M::UnknownSaveMode, "Неизвестный режим записи %1", "Unknown save mode %1"},
    {M::UnknownImportMode, "Неизвестный режим чтения %1", "Unknown import mode %1"},
    {M::CurrentLayoutModel, "%1 - файл модели текущей версии, его не нужно преобразовывать",
     "%1 is a model file of the current layout; it needs no import"},
    {M::CurrentLayoutVectors, "%1 - файл векторов текущей версии, папку не нужно преобразовывать",
     "%1 is a vector file of the current layout; the folder needs no import"},
    {M::ModelNotSavedShort, "Модель не записана.", "The model was not saved."},
    {M::FolderNotOpenedShort, "Папка модели не открыта.", "The model folder was not opened."},
    {M::WindowKeepsProgramOpen, "Программа не закрыта: окно «%1» не закрывается.",
     "The program stays open: the window \"%1\" does not close."},
    {M::ManualMissing, "Нет инструкции пользователя: %1", "The user manual is missing: %1"},
    {M::ProgramFolderNotCreated, "не удаётся создать папку %1: %2", "cannot create folder %1: %2"},
    {M::ProgramFileNotCopied, "не удаётся скопировать %1: %2", "cannot copy %1: %2"},
    {M::FileNotWrittenBecause, "%1: не удалось записать (%2)", "%1: could not be written (%2)"},
    {M::FilesNotWrittenCount, "не записано файлов: %1, причина: %2", "%1 files could not be written: %2"},
    {M::SaveNotFinished, "Прерванную запись в %1 не удалось завершить: %2",
     "A save into %1 was interrupted and could not be finished: %2"},
    {M::SaveFinishedAtOpen, "%1\nЗапись будет завершена при следующем открытии папки.",
     "%1\nThe save is finished when the folder is opened again."},
    {M::OpenedReadOnly,
     "В папку %1 нельзя записать (%2): модель открыта только для чтения. Запишите её в другую папку командой "
     "\"Записать как\".",
     "The folder %1 cannot be written (%2): the model is opened read-only. Save it into another folder with "
     "\"Save as\"."},
    {M::ReadOnlyNotSaved,
     "Модель открыта только для чтения из %1 и туда не записывается. Запишите её в другую папку командой "
     "\"Записать как\".",
     "The model was opened read-only from %1 and is not saved there. Save it into another folder with "
     "\"Save as\"."},
    {M::FolderHoldsOtherModel,
     "В папке %1 лежит модель \"%2\" (%3). Модель открывается из папки с её именем; в папке ничего не изменено.",
     "The folder %1 holds the model \"%2\" (%3). A model opens from a folder of its own name; nothing in the "
     "folder was changed."},
    {M::ConfigLinesReplaced, "config.ini: строки %1 не прочитаны, взяты значения по умолчанию (строка %2: %3)",
     "config.ini: lines %1 could not be read and take their defaults (line %2: %3)"},
    {M::ConfigShort, "В config.ini строк %1 из 55: строки %2-55 берут значения по умолчанию",
     "config.ini holds %1 of 55 lines: lines %2-55 take their defaults"},
    {M::ConfigEmpty, "config.ini пуст: все настройки взяты по умолчанию",
     "config.ini is empty: every setting takes its default"},
    {M::ColorTableDefaults, "ColorVC.ini (%1): взяты цвета по умолчанию",
     "ColorVC.ini (%1): the default colours are taken"},
    {M::ColorTableKept, "ColorVC.ini: %1; таблица цветов сохраняет %2 строк, прочитанных до этого",
     "ColorVC.ini: %1; the colour table keeps the %2 rows read before it"},
    {M::ColorTableCutRow, "файл обрывается в строке таблицы %1", "the file ends inside row %1"},
    {M::LineReason, "строка %1: %2", "line %1: %2"},
    {M::FileEmpty, "файл пуст", "the file is empty"},
    {M::SeriesFileDamaged, "%1: %2 байт, целых записей %3 на %4 положений",
     "%1: %2 bytes, %3 whole records for %4 positions"},
    {M::SeriesFilesDamaged, "Файлы рядов значений не содержат всех положений (недостающие не рассчитываются): %1",
     "Series files do not hold every position (the missing positions are not computed): %1"},
    {M::RecordFilesMissing,
     "Запись модели \"%1\" называет файлы, которых нет в папке: %2. Вместо них взяты пустые значения, и "
     "файлы с этими именами создаются пустыми; модель записывается в файлы \"%1.*\".",
     "The record of the model \"%1\" names files the folder lacks: %2. Blank values take their place and blank "
     "files of those names are made; the model is saved into the files \"%1.*\"."},
    {M::NotANumber, "'%1' не является числом", "'%1' is not a valid floating point value"},
    {M::NotAnInteger, "'%1' не является целым числом", "'%1' is not a valid integer value"},
    {M::InvalidOperation, "'%1': недопустимая операция с числами", "'%1': invalid floating point operation"},
    {M::DivisionByZero, "'%1': деление на ноль", "'%1': division by zero"},
    {M::OutOfIntegerRange, "'%1' вне диапазона целых чисел", "'%1' is out of the integer range"},
    {M::TextFileNotCreated, "не удаётся создать %1%2", "cannot create %1%2"},
    {M::TextFileNotWritten, "не удаётся записать %1%2", "cannot write %1%2"},
    {M::TextFileNotClosed, "не удаётся закрыть %1%2", "cannot close %1%2"},
    {M::RunSeriesNotRead, "Ряд значений %1 не прочитан: %2", "Series %1 could not be read: %2"},
    {M::RunSeriesNotWritten, "Ряд значений %1 не записан: %2", "Series %1 could not be written: %2"},
    {M::RunContourNotClosed, "Контур %1 не замкнулся: %2", "Contour %1 did not close: %2"},
    {M::RunPositions, "положения %1", "positions %1"},
    {M::RunSummary, "Ошибок расчёта: %1, положений с ошибками: %2. %3",
     "Problems in the run: %1, positions with problems: %2. %3"},
    {M::RunSummaryNoPosition, "Ошибок расчёта: %1. %2", "Problems in the run: %1. %2"},
    {M::RunMore, " (и ещё %1)", " (and %1 more)"},
    {M::RunSeriesNotReadWhole, "Ряд значений %1 не прочитан", "Series %1 could not be read"},
    {M::RunSeriesNotWrittenWhole, "Ряд значений %1 не записан", "Series %1 could not be written"},
    {M::RunContourNotClosedWhole, "Контур %1 не замкнулся", "Contour %1 did not close"},
    {M::RunContourStartNotPlaced,
     "Контур %1 не рассчитывается: его начало не задано ни одним контуром, решаемым раньше него: %2",
     "Contour %1 is not computed: no contour solved before it places its start: %2"},
    {M::RunContourStartNotPlacedWhole,
     "Контур %1 не рассчитывается: его начало не задано ни одним контуром, решаемым раньше него",
     "Contour %1 is not computed: no contour solved before it places its start"},
    {M::RunSolveStopped, "Расчёт остановлен (Esc), модель осталась, как была; не рассчитаны %2",
     "The solve was stopped (Esc); the model is as it was; not computed: %2"},
    {M::WalkProgress, "Расчёт до положения: шаг %1 из %2. Esc - остановить",
     "Solving up to the position: step %1 of %2. Esc stops"},
    {M::ContourStartNotPlaced,
     "Контур %1 не рассчитывается: он начинается в конце вектора %2, положение которого не задаёт ни один контур, "
     "решаемый раньше него",
     "Contour %1 is not computed: it starts at the end of vector %2, which no contour solved before it places"},
    {M::OpenContourStartsNotPlaced, "Исправьте начало этих контуров в кинематической модели:\n%1",
     "Mend the start of these contours in the kinematic model:\n%1"},
    {M::EditorStartVectorRefused,
     "Контур %1 не может начинаться в конце вектора %2: положение этого вектора не задаёт ни один контур, решаемый "
     "раньше него. Начальный вектор не изменён.",
     "Contour %1 cannot start at the end of vector %2: no contour solved before it places that vector. The start "
     "vector stays as it was."},
    {M::PlanOrderContourOutside, "В порядке решения указан контур %1 вне диапазона 1-49: он не рисуется.",
     "The solving order lists contour %1, outside 1-49: it is not drawn."},
    {M::PlanStartVectorOutside, "Контур %1 начинается в конце вектора %2 вне диапазона 0-500: контур не рисуется.",
     "Contour %1 starts at the end of vector %2, outside 0-500: the contour is not drawn."},
    {M::PlanContourVectorOutside, "В контуре %1 указан вектор %2 вне диапазона 0-500: он не рисуется.",
     "Contour %1 lists vector %2, outside 0-500: it is not drawn."},
    {M::PictureNotNamed, "Не указан файл рисунка.", "No picture file is named."},
    {M::PictureNotOpened, "Не удаётся открыть рисунок %1.", "Cannot open the picture %1."},
    {M::PictureWrongKind, "Рисунок %1 - не файл .bmp и не файл .jpg.",
     "The picture %1 is neither a .bmp nor a .jpg file."},
    {M::PictureNotRead, "Не удаётся прочитать рисунок %1: %2", "The picture %1 cannot be read: %2"},
    {M::PictureTooLarge, "Рисунок %1 слишком велик: %2 x %3 точек, больше %4 по стороне.",
     "The picture %1 is too large: %2 x %3 pixels, more than %4 on a side."},
    {M::WhatVectorNumber, "номер вектора", "vector number"},
    {M::DraftLastContour49, "Контур не создан: последний контур списка имеет номер 49, больших номеров нет",
     "No contour was created: the last contour of the list is number 49, the highest there is"},
    {M::DraftContourListFull, "Контур не создан: в списке уже 50 контуров",
     "No contour was created: the list already holds 50 contours"},
    {M::DraftContourFull, "Векторы не добавлены: в контуре %1 уже 20 векторов",
     "No vectors were added: contour %1 already holds 20 vectors"},
    {M::WhatCurveXVector, "кривая %1, вектор оси X", "curve %1, X-axis vector"},
    {M::WhatCurveYVector, "кривая %1, вектор оси Y", "curve %1, Y-axis vector"},
    {M::PictureNotSaved, "Рисунок %1 не записан: %2", "The picture %1 was not saved: %2"},
    {M::GraphSettingsRefused, "Файл настроек графика %1 не принят: %2", "The graph settings file %1 was not used: %2"},
    {M::GraphFileNotWritten, "Файл %1 не записан: %2", "The file %1 was not written: %2"},
    {M::WhatDiagramVector, "номер вектора", "vector number"},
    {M::PinSharesAdd, "%1 - доли силы в одном шарнире (векторы %2 - одно звено): сила в шарнире равна их сумме",
     "%1 are shares of one pin (vectors %2 are one body): the pin's force is their sum"},
    {M::WhatStartPosition, "номер начального положения", "number of the starting position"},
    {M::PrecisionCellInvalid, "%1, %2: \"%3\" - не целое число от 0 до 18",
     "%1, %2: \"%3\" is not a whole number from 0 to 18"},
    {M::FavouritesEditsDropped, "Изменения списка не сохранены. Отказаться от них?",
     "The list has changes that were not saved. Drop them?"},
    {M::ScaleSegmentNotPositive, "Отрезок масштаба %1 - не длина больше нуля.",
     "The scale segment %1 is not a length above zero."},
    {M::PlanPictureSaved, "Рисунок сохранён:", "The picture is saved:"},
    {M::PlanNoPositionSelected, "Ни одно из выбранных положений не входит в положения 0-%1 цикла: рисовать нечего.",
     "None of the selected positions is among the cycle's positions 0-%1: there is nothing to draw."},
    {M::TableValuesNotWritten, "Значения не записаны в файл:\n%1", "The values could not be written to:\n%1"},
    {M::TextsNotTaken, "Не принято, остались прежние значения:\n%1", "Not taken; the previous values stay:\n%1"},
    {M::MotionLawTooFewPositions, "Для закона движения нужно не меньше двух положений.",
     "A motion law needs at least two positions."},
    {M::MotionLawKindNotExtendable,
     "Закон движения рассчитывается только для длины и углов (r, α, β), а не для этого параметра.",
     "A motion law is calculated only for a length or an angle (r, α, β), not for this parameter."},
    {M::MotionLawOverwrite, "В аргументах %1 уже есть данные. Заменить их законами скорости и ускорения?",
     "Arguments %1 already hold data. Replace them with the velocity and acceleration laws?"},
    {M::PositionCountCut, "Положений в цикле может быть не больше %1: число %2 уменьшено до %1.",
     "A cycle has at most %1 positions: %2 is cut to %1."},
    {M::PositionCountLosesKeys,
     "При %1 положениях пропадут ключевые положения рядов значений:\n%2\nИзменить число положений?",
     "With %1 positions these key positions of the series are lost:\n%2\nChange the count of positions?"},
    {M::NoPrinter, "Принтер не установлен: ничего не напечатано.", "No printer is installed: nothing was printed."},
    {M::kElementFileSize, "%1: %2 байт - не целое число записей по %3 байт (не больше %4)",
     "%1: %2 bytes, not whole records of %3 bytes (at most %4)"},
    {M::ElementTableMissing, "У вектора %1 нет таблицы элемента (таблицы есть у векторов 0-49).",
     "Vector %1 has no element table (tables exist for vectors 0-49)."},
    {M::ElementForceOutside, "Вектор %1: номер силы %2 вне 1-4.", "Vector %1: force number %2 is outside 1-4."},
    {M::ElementForcesNotWritten, "Сила вектора %1 не записана в %2.",
     "The force of vector %1 could not be written to %2."},
    {M::ElementPositionsFailed, "Вектор %1: не рассчитаны положения %2.",
     "Vector %1: positions %2 could not be computed."},
    {M::WhatMomentPlane, "плоскость момента", "plane of the moment"},
    {M::LengthNotAboveZero, "Длина %1 не больше нуля: ничего не записано.",
     "The length %1 is not above zero: nothing is stored."},
    {M::WhatAnalysisKind, "параметр %1, вид", "parameter %1, varied kind"},
    {M::WhatAnalysisVector, "параметр %1, номер вектора", "parameter %1, vector number"},
    {M::WhatSynParamVector, "параметр %1, номер вектора", "parameter %1, vector number"},
    {M::WhatSynParamElement, "параметр %1, элемент i", "parameter %1, element i"},
    {M::WhatSynCriterionVector, "критерий %1, номер вектора", "criterion %1, vector number"},
    {M::WhatSynCriterionElement, "критерий %1, элемент i", "criterion %1, element i"},
    {M::SynStepNotPositive, "Параметр %1: шаг %2 должен быть больше 0", "Parameter %1: the step %2 must be above 0"},
    {M::SynCountNegative, "Параметр %1: число положений %2 меньше 0",
     "Parameter %1: the number of values %2 is below 0"},
    {M::SynCountTooLarge, "Параметр %1: слишком много значений (%2)", "Parameter %1: too many values (%2)"},
    {M::SynToleranceNotPositive, "Точность %1 должна быть больше 0", "The accuracy %1 must be above 0"},
    {M::SynCriterionNotComputed, "Критерий %1 не рассчитывается: %2", "Criterion %1 is not computed: %2"},
    {M::AnalysisVariantProgress, "Расчёт варианта %1 из %2 (%3). Esc - остановить",
     "Computing variant %1 of %2 (%3). Esc stops"},
    {M::AnalysisRunStopped, "Расчёт вариантов остановлен, модель восстановлена.",
     "The variants were stopped; the model is as it was."},
    {M::AnalysisValueNotNumber, "Строка %1: \"%2\" - не число", "Row %1: \"%2\" is not a number"},
    {M::SynCombinationProgress, "Синтез: комбинация %1 из %2. Esc - остановить",
     "Synthesis: combination %1 of %2. Esc stops"},
    {M::SynRunStopped, "Синтез остановлен, модель восстановлена.",
     "The synthesis was stopped; the model is as it was."},
    {M::ReportDataNotWritten, "Данные отчёта не удалось записать в папку %1 (%2); отчёт не создан.",
     "The report data could not be written into the folder %1 (%2); no report was made."},
    {M::ReportNameRefused, "Имя отчёта «%1» должно быть именем файла без папки; отчёт не создан.",
     "The report name \"%1\" must be a file name without a folder; no report was made."},
    {M::ReportNotMade, "Отчёт RTF не создан:\n%1", "The RTF report was not made:\n%1"},
    {M::DxfNotWritten, "Файл DXF %1 не записан: %2", "The DXF file %1 was not written: %2"},
    {M::DxfVectorNotFinite, "вектор %1 в положении %2 даёт координату, которая не является конечным числом",
     "vector %1 at position %2 gives a coordinate that is not a finite number"},
    {M::DxfContourStartNotFinite, "начало контура %1 в положении %2 не является конечным числом",
     "the start of contour %1 at position %2 is not a finite number"},
    {M::DxfCurveNotFinite, "кривая %1 (вектор %2) в положении %3 имеет значение, которое не является конечным числом",
     "curve %1 (vector %2) at position %3 has a value that is not a finite number"},
    {M::DxfCoordinateNotFinite, "координата не является конечным числом", "a coordinate is not a finite number"},
    {M::ReasonNoPermission, "Нет прав доступа", "No permission"},
    {M::ReasonNoSpace, "Нет места на диске", "No space left on the disk"},
    {M::ReasonNotFound, "Нет такого файла или папки", "No such file or folder"},
    {M::ReasonIsFolder, "Это папка", "It is a folder"},
    {M::ViewerNotStarted, "Не удаётся запустить %1: %2", "Cannot start %1: %2"},
    {M::PrintJobNotStarted, "Не удалось начать печать.", "The print job could not be started."},
    // Opening a folder that holds no model.
    {M::FolderHoldsNoModel, "В папке %1 нет модели.\nЗаписать в эту папку открытую модель под именем \"%2\"?",
     "The folder %1 holds no model.\nWrite the open model into this folder under the name \"%2\"?"},
    // The report folders missing, and the viewer of a finished report that did not start.
    {M::ReportFoldersMissing, "Отчёт не составлен:\n%1", "The report was not made:\n%1"},
    {M::ReportPictureRefused, "Рисунок %1 не записан:\n%2", "The picture %1 was not saved:\n%2"},
    {M::ReportFoldersSetIn, "Каталоги отчёта задаются в окне «%1» (кнопка «%2», затем «%3»).",
     "The report folders are set in the window \"%1\" (the button \"%2\", then \"%3\")."},
    {M::ReportViewerNotStarted, "Ошибка вызова программы :\n%1 ", "The program could not be started:\n%1 "},
    {M::ReportWrittenTo, "Отчёт записан в файл:\n%1", "The report was written to:\n%1"},
    // The report to the screen.
    {M::ScreenReportNotWritten, "Отчёт на экран не удалось записать в папку %1: %2",
     "The screen report could not be written into the folder %1: %2"},
    {M::IntermediateArgumentsHeading, "Аргументы промежуточной модели", "Intermediate model arguments"},
    {M::IntermediateCycleTimeHeading, " ВРЕМЯ ЦИКЛА ПРОМЕЖУТОЧНОЙ МОДЕЛИ ", " INTERMEDIATE MODEL CYCLE TIME "},
    {M::ImportVersion300907Item, "Считать файл ВЕЛТ-old (версия от 30.09.07)",
     "Read an earlier VELT file (version of 30.09.07)"},
    {M::ImportVersionBefore121208Item, "Считать файл ВЕЛТ-old (версии до 12.12.08)",
     "Read an earlier VELT file (versions before 12.12.08)"},
    {M::SpringToForce, "Пружина -> Сила", "Spring -> Force"},
    {M::SpringStiffness, "Коэффициент жёсткости:", "Stiffness:"},
    {M::SpringFreeLength, "Длина начальная:", "Free length:"},
    {M::DataViewerCaption, "Вывод цифровых данных", "Output of numerical data"},
    {M::PositionNumberTitle, "№пол", "Npos"},
    {M::DynCoordinateStill, "Динамические показатели не рассчитаны: параметр %1 вектора %2 не меняется за цикл",
     "The dynamic indicators are not computed: the parameter %1 of vector %2 does not change over the cycle"},
    {M::DynMechanismStalls, "Механизм останавливается в положении %1", "The mechanism stalls at position %1"},
};

// Tells whether the row at position i holds the message with the value i, for every value from 0
// up to Count. LangText indexes the table on the strength of this. It is constexpr so that the
// static_assert below can run it in the compiler.
constexpr bool InIdOrder() {
  // The loop below looks only at rows that exist, so it would accept a table whose last rows are
  // absent. Comparing the sizes first catches that: a new enumerator put just before Count raises
  // Count by one, and the check fails until the row is added.
  if (std::size(kProgramTexts) != static_cast<std::size_t>(ProgramMessage::Count)) return false;
  // Stops at the first row out of place. If the rows of FileLineError (5) and FileMissing (6) were
  // swapped, position 5 would hold the value 6 and the result would be false. A row entered twice
  // fails as well, since its second copy stands one position beyond its value.
  for (std::size_t i = 0; i < std::size(kProgramTexts); ++i)
    if (static_cast<std::size_t>(kProgramTexts[i].id) != i) return false;
  // Reached only when the values 0 to Count - 1 each have exactly one row, so any enumerator in
  // that range can be used as an index.
  return true;
}
// A mismatch fails the build, so LangText needs no search and no comparison of ids at run time.
// The check covers count and order only; whether the two patterns of a row agree in their markers
// is left to whoever edits them.
static_assert(InIdOrder(), "one entry per program message, in the order of the ids");

}  // namespace

// Builds the text of `id` by walking its pattern once and replacing each marker with its argument.
// This overload is chosen by the ProgramMessage type of `id`; plain numbers go to the catalogue's
// LangText. The arguments are views and are read only during the call, so temporary strings built
// in the call expression may be passed. The result is a string of its own. For example,
// ValueOutside in English with "unit index 3", "9", "0" and "7" gives "unit index 3 is 9, outside
// 0..7".
std::string LangText(int language, ProgramMessage id, std::initializer_list<std::string_view> args) {
  // The enumerator's value is the row's position, as InIdOrder has proved. The unsigned type also
  // turns a negative value into a very large one, so the single comparison below covers both ends
  // of the range.
  const auto index = static_cast<std::size_t>(id);
  // Count itself, or a number outside the enumeration cast to ProgramMessage, has no row and gives
  // an empty text, just as an unknown id does in the catalogue's LangText. Without this test the
  // next line would read past the table.
  if (index >= std::size(kProgramTexts)) return {};
  // Only 0 selects Russian; every other value, negative ones included, gives English, which
  // matches the rule of the catalogue's LangText. Just the view is copied here, not the text.
  const std::string_view pattern = language == 0 ? kProgramTexts[index].russian : kProgramTexts[index].english;
  std::string text;
  // A starting size only: the markers take two bytes each and the arguments may be longer or
  // shorter, so the string can still grow past it. The size is counted in bytes, not in letters.
  text.reserve(pattern.size());
  // The walk goes over the pattern and never over the text built so far, so an argument is
  // inserted as it is. A file name that itself contains "%2" keeps those two characters and is not
  // filled in again.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A marker is a percent sign followed by one digit from 1 to 9. The length test has to come
    // before pattern[i + 1] is read, since a view has no terminator to rely on; a percent sign at
    // the very end is therefore copied as text. So is one followed by 0, a letter or a space.
    // There is no escape: in "%%1" the first sign is copied and the "%1" after it is still
    // replaced.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      // Markers count from 1 and arguments from 0, so %1 gives 0 and %9 gives 8. Exactly one digit
      // is taken: "%10" would be the first argument followed by the character 0, and a tenth
      // argument could not be reached. In ConfigShort, "%2-55" is the second argument followed by
      // the literal "-55".
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A marker without an argument adds nothing, yet is still removed from the text. RunSummary
      // given only "3" and "2" ends in "positions with problems: 2. " with nothing after the
      // space. Arguments that no marker names are ignored without notice, so a wrong count shows
      // up only in the finished text. An initializer_list has no operator[], hence the pointer
      // arithmetic, which the test keeps within the list.
      if (n < args.size()) text += *(args.begin() + n);
      // Steps onto the digit; the loop's own ++i then steps past it. Without this the digit would
      // be printed after the argument, and "step %1 of" with "3" would read "step 31 of".
      ++i;
      // Skips the copy below, which would otherwise put the percent sign itself into the text.
      continue;
    }
    // Copies single bytes, which is enough for UTF-8: the bytes of a Cyrillic letter all lie above
    // the ASCII range, so none of them can be mistaken for a percent sign or a digit, and they
    // arrive in their old order.
    text += c;
  }
  // Without markers this equals the pattern. Two markers side by side join their arguments
  // directly, so TextFileNotWritten ("cannot write %1%2") needs any separator to come inside the
  // second argument: "a.txt" and ": disk" give "cannot write a.txt: disk".
  return text;
}

// Words an errno value as a short reason that can be put into another message, such as the %2 of
// FileNotOpened. The value is a parameter and the global errno is not read here, so a caller has
// to keep a copy of errno before making other library calls that may change it.
std::string SystemReason(int language, int error) {
  // Only causes with a row of their own in the table are listed, and each case returns at once. To
  // word one more cause in both languages, add a message with its row and then a case here.
  switch (error) {
    case EACCES:
    case EPERM:
      // Both codes share one text: EACCES reports access denied by permissions, EPERM an operation
      // that is not permitted. With EACCES, language 1 and the file "a.txt", FileNotOpened would
      // read "a.txt: cannot be opened (No permission)".
      return LangText(language, ProgramMessage::ReasonNoPermission);
    case ENOSPC:
      // The reason patterns have no markers, so the calls here pass no arguments and get the
      // pattern back unchanged.
      return LangText(language, ProgramMessage::ReasonNoSpace);
    case ENOENT:
      // The text names a file or a folder because ENOENT covers both: creating a file fails with
      // it when a folder on its path does not exist, even though the file itself was not expected
      // to be there.
      return LangText(language, ProgramMessage::ReasonNotFound);
    case EISDIR:
      // Typically the result of opening a folder's path for writing as though it were a file.
      return LangText(language, ProgramMessage::ReasonIsFolder);
    // Everything else comes here, including 0, which is not treated as the absence of an error; a
    // caller should ask for a reason only after a failure.
    default:
      // The C library words these, and strerror is not told `language`, so the reason does not
      // follow the program's choice of language as the cases above do. The characters are copied
      // into the returned string, so the caller does not depend on the library's buffer.
      return std::strerror(error);
  }
}

// Gives an error_code the same wording as a plain errno value by passing its number to the
// overload above. The category has to be checked first, because a number has a meaning only within
// its category: 1 is EPERM among the errno values, but io_errc::stream in the iostream category,
// where "No permission" would be a false reason.
std::string SystemReason(int language, const std::error_code& error) {
  // Both categories carry errno values here; an error of any other category is worded by it.
  if (error.category() == std::generic_category() || error.category() == std::system_category())
    return SystemReason(language, error.value());
  // Here too the library's wording is used as it stands and `language` has no effect.
  return error.message();
}
