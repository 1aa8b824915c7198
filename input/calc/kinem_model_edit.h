#pragma once
// What the kinematic model editor computes, apart from its controls: the texts it shows
// for a contour (the solver module, the switch rows of the assembly variant, the marks of
// driven parameters, link symbols), how a typed text becomes a stored value or a vector
// number, the editing of a contour's vector list, the vector a band drawn with the mouse
// stands for, the stepping of the displayed position and whether a new contour can be
// appended. Standard library only, so it is tested without a window.
#include <array>
#include <cstdint>
#include <string>

#include "model/contour_record.h"
#include "model/model_record.h"
#include "model/units.h"
#include "model/vector_record.h"

// ---- texts ------------------------------------------------------------------------------

// The solver module of a type code: "Нерасчётный контур" for 0, "Модуль PL<code>" for 1-9,
// "Модуль PR<code - 10>" from 10 on, followed by " не описан в VELT" for 24-27.
std::string ContourModuleText(int typeCode, int language);

// Whether the type code alone says the contour has an assembly variant (3-10, 13-20 and from
// 22 on); for the other codes the link pass decides.
bool TypeCodeHasVariant(int typeCode);

// The labels in front of the two switch positions of variant item `item` (2-5, variants
// 3-6): "1-й вариант с 0-го положения до" and "2-й вариант  с <switchPos1 + 1>-го положения
// до", the first and second branch swapped for variants 4 and 6.
void VariantRowLabels(int item, int switchPos1, int language, std::string& first, std::string& second);

// Marks written in place of a parameter's value in the vector grid (an empty text: the value
// is shown): "Функция" for a contour function, "Аргумент" for a linked parameter and
// "Аргумент Мод." for a parameter driven by a model argument; a later mark replaces an
// earlier one. The full reload marks no " d=" link and looks at all three function slots;
// the rewrite of one row marks every link and looks at the first 2 + Tip_Mod slots only.
// Only the parameters the grid has a column for (r, alpha; beta in a spatial model) are marked.
std::array<std::string, 3> ParamMarks(const MODEL& model, const CONTUR& contour, const Vector* table, int vector,
                                      bool rowRewrite, int language);

// Whether a commit leaves parameter p of vector N alone: it is one of the first
// `functionSlots` contour functions, it is linked (any type), or a model argument drives it.
bool ParamIsDriven(const MODEL& model, const CONTUR& contour, const Vector* table, int vector, int p,
                   int functionSlots);

// The source parameter of a link as the links grid shows it: its letter (ParamLetter), "нет"
// ("no") for any other value, a missing source.
std::string LinkSourceLetter(int param, int language);

// The next source parameter of a link when its cell is clicked: r, alpha, (beta,) none, r.
int NextLinkSourceParam(int current, int spatial);
// The next link type: 0 .. 9, then 0 again.
int NextLinkType(int current);
// Whether the value of a link of this type is a length or an angle in the display unit of
// its parameter (" + ", " - ", "sim", " d="); the other types carry a plain number.
bool LinkValueHasUnit(int type);

// A number as a plain text: up to 15 significant digits, the display decimal separator.
std::string PlainNumberText(double value);

// The drawing scale (pixels per metre) as the editor shows it after "1:": four significant
// digits, whole numbers from 1000 up, the given decimal separator ("807.4", "12500").
std::string ScaleText(double pixelsPerMetre, char separator = kDisplayDecimalSeparator);

// ---- typed values ----------------------------------------------------------------------

// A typed number (the tolerant reader of the program). False with the reason in `error`
// when the text cannot be read as a number; `value` is then unchanged.
bool ReadTypedNumber(const std::string& text, double& value, int language, std::string* error);
// A typed whole number: the number truncated toward zero, refused outside the 32-bit range.
bool ReadTypedInteger(const std::string& text, int& value, int language, std::string* error);
// A typed vector number: a whole number within 0 .. 500 (0 is no vector). Anything else is
// refused with the reason in `error`, leaving `vector` unchanged.
bool ReadVectorNumber(const std::string& text, int& vector, std::string* error, int language);

// A typed parameter value in the full commit of the vector grid: exactly "-" or "+" give 0,
// a text that starts with a digit, a separator or a sign is read and divided by the display
// factor, any other text (a mark, a letter, nothing) leaves the value. False with the reason
// when a number-like text cannot be read (the value is left).
bool CommitParamText(const std::string& text, double factor, double& value, int language, std::string* error);

// ---- the vector list of a contour ---------------------------------------------------------

// Inserts `vector` after position `after` of the list (the later entries move one place on).
// False, changing nothing, when the contour holds 20 vectors or `after` is not a position.
bool InsertContourVector(CONTUR& contour, int after, int vector);
// Removes the entry at `index`. False when it is the only vector or not a position.
bool RemoveContourVector(CONTUR& contour, int index);
// Exchanges the entries i and j. False when either is not a position.
bool SwapContourVectors(CONTUR& contour, int i, int j);

// ---- the draft mode -----------------------------------------------------------------------

constexpr int kDraftCreating = 1;  // drawing a new contour
constexpr int kDraftAdding = 2;    // adding vectors to the current one

// A band drawn on the plan from (x0, y0) to (x1, y1), pixels.
struct DraftBand {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// Length and angle of the vector the band stands for at `scale` pixels per metre. r is the
// band's length; alpha its direction (model y upwards), in (0, 2 pi] while creating and in
// (-pi, pi] while adding, turned by pi when `reverse`. False (nothing written) for an empty
// band or a scale that is not positive.
bool DraftBandVector(const DraftBand& band, double scale, int action, bool reverse, double& r, double& alpha);

// The position from which vectors added by drawing are stored with the opposite direction:
// the last position of the list holding one of the contour-function vectors
// UnknownVector[0 .. spatial], else VectorCount.
int DraftReverseFrom(const CONTUR& contour, int spatial);

// Why a contour cannot be appended to the solving list, if so.
enum class NewContourRefusal { None, LastIs49, ListFull };
NewContourRefusal CheckNewContour(const MODEL& model);

// ---- the displayed position ---------------------------------------------------------------

// A typed position kept within 0 .. count - 1.
int ClampPosition(int position, int count);
// One position back (step -1) or on (+1) as the arrow keys step: back from 0 to the last,
// on from the last (or beyond) to 0; then kept within the positions.
int StepPosition(int position, int count, int step);
