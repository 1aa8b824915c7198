/*
 * Turns the id of a calculation-module message into its Russian text pattern through one constant
 * table indexed by the enum's numeric value. A compile-time check ties the table to the enum's
 * length and order, so the lookup needs a bounds test and an array access, with no search. A new
 * message therefore needs its enumerator and its row at the same position in both lists.
 */
#include "modules/calc/module_text.h"

#include <cstddef>
#include <iterator>

namespace {

struct ModuleTextEntry {
  ModuleMessage id;
  // Views a string literal, so the text stays valid for the whole run and callers may keep the
  // view.
  std::string_view russian;
};

using M = ModuleMessage;

// One entry per message, in the order of the ids.
constexpr ModuleTextEntry kModuleTexts[] = {
    {M::ForceNumber, "Номер силы %d: допустимы номера 1-%d"},
    {M::ForceNumberPair, "Номер силы %d: с двумя силами подряд допустимы номера 1-%d"},
    {M::VectorNumber, "Номер вектора %d: допустимы номера 0-%d"},
    {M::PositionCount, "Число положений %d: нужно от %d до %d"},
    {M::StrokeZero, "Ход поршня равен нулю: длина вектора поршня не меняется за цикл"},
    {M::DisplacementNegative, "Рабочий объем меньше нуля"},
    {M::CyclePositionCount, "Число расчётных положений Nr = %d: допустимо от 1 до %d"},
    {M::CycleCompressionRatio, "Степень сжатия e = %g: должна быть больше 1"},
    {M::CycleCrankLength, "Длина кривошипа r = %g: должна быть больше 0"},
    {M::CycleRodLength, "Длина шатуна l = %g: должна быть больше длины кривошипа"},
    {M::CycleSpeed, "Частота вращения n = %g: должна быть больше 0"},
    {M::CycleDisplacement, "Рабочий объем V = %g: не может быть меньше 0"},
    {M::CycleInertiaConstant, "Приведённый момент инерции не меняется за оборот: установившийся режим не определён"},
    {M::Law14NoWorkingTime, "Время работы to равно нулю: модель не изменена"},
    {M::Law14PositionCount, "Число расчетных положений %d: модель принимает от 1 до %d положений"},
    {M::Law14LeadingVector, "Номер ведущего звена %d: допустимы номера 1-%d"},
    {M::GearNeedsIntermediateArgs,
     "Расчет зубчатого соединения идет по промежуточным положениям: включите промежуточные аргументы"},
    {M::GearNoIntermediatePositions, "Расчет зубчатого соединения: нет промежуточных положений"},
    {M::GearNoFolder, "Расчет зубчатого соединения: у модели нет папки для файлов расчета"},
    {M::PositionsNotComputed, "Не рассчитаны положения %s: ничего не изменено"},
    {M::Diagram, "Диаграмма %d: %s"},
    {M::ForceFileNotOpened, "Не удалось открыть файл силы %d: %s"},
    {M::ForceFileNotWritten, "Ошибка записи файла силы %d: %s"},
    {M::Law14FilesNotWritten, "Не удалось записать файлы времени и аргументов модели"},
    {M::FileNotWritten, "Не удалось записать файл %s"},
    {M::FileMissing, "Не найден файл: %s"},
    {M::FileNotOpened, "Не удалось открыть файл %s"},
    {M::FileWrongSize, "Файл %s не подходит: %s байт вместо %d"},
};

// Evaluated during compilation: the length is compared with Count first, then each row's id with
// its index. If the rows of StrokeZero (4) and DisplacementNegative (5) were swapped, the loop
// would return false at i = 4 and the build would stop at the static_assert.
constexpr bool InIdOrder() {
  if (std::size(kModuleTexts) != static_cast<std::size_t>(ModuleMessage::Count)) return false;
  for (std::size_t i = 0; i < std::size(kModuleTexts); ++i)
    if (static_cast<std::size_t>(kModuleTexts[i].id) != i) return false;
  return true;
}
static_assert(InIdOrder(), "one entry per module message, in the order of the ids");

}  // namespace

std::string_view ModuleMessagePattern(ModuleMessage id) {
  // A negative id becomes a huge unsigned value here, so the one comparison below rejects ids on
  // both sides of the range. Count equals the table size and gets the empty view too.
  const auto index = static_cast<std::size_t>(id);
  return index < std::size(kModuleTexts) ? kModuleTexts[index].russian : std::string_view();
}
