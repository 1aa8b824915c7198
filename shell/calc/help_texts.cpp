/*
 * Supplies the help windows with fixed texts and draws three explanatory pictures on a canvas the
 * caller provides. The texts are two objects of the same struct, picked by a language number and
 * returned by reference. Each picture first calls Prepare, which wipes the canvas and sets the
 * pen, brush and font that later strokes rely on. The small drawing helpers use whatever pen and
 * font are current, so a picture changes the pen width just before a shape and sets it back after.
 * The mechanism and vector pictures use fixed pixels, while the formula picture measures its text
 * to lay itself out.
 */
#include "shell/calc/help_texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/pi.h"
#include "platform/canvas.h"

namespace {

// The strings are matched to the struct's fields by position alone, so their order must follow
// HelpTexts. Adjacent literals join without a separator: only a comma ends a text, and a lost one
// would merge two texts and shift the later ones by a field. The blank at the end of a broken line
// is needed for the same reason, or two words would run together.
const HelpTexts kRussian{
    // general
    "ОБЩАЯ СПРАВКА\n\n"
    "Назначение программы\n"
    "Программа предназначена для моделирования механизмов и других объектов, представленных "
    "системами замкнутых векторных контуров. Модель механизма описывается векторами, "
    "объединёнными в контуры; часть параметров векторов (длины и углы) задаётся аргументами "
    "модели — таблицами значений по положениям рабочего цикла, остальные находятся при "
    "замыкании контуров.\n\n"
    "Возможности\n"
    "Кинематическая модель: положения звеньев, длины и углы векторов, их скорости и ускорения, "
    "траектории концов векторов и точек, планы положений, графики зависимостей параметров, "
    "сложения параметров, разности углов, приращения и производные.\n"
    "Динамическая модель: массы и моменты инерции звеньев, силы и моменты, приведённые "
    "нагрузки и приведённая инерция, энергетические характеристики, реакции в кинематических "
    "парах, годографы.\n"
    "Параметрический анализ: пересчёт цикла для таблиц вариантов параметров с наложением "
    "графиков. Отчёты: текстовый отчёт и отчёт RTF.\n\n"
    "Обозначения, принятые на панелях\n"
    "N — номер положения (расчётного положения цикла).\n"
    "Параметры вектора: r — длина; α — угол в плоскости XY; β — угол в плоскости XZ; "
    "V — линейная скорость; ω — угловая скорость; W — линейное ускорение; Ɛ — угловое ускорение.\n"
    "m — приведённая масса, J — приведённый момент инерции, dm и dJ — их производные.\n"
    "F — сила, M — момент, Fп и Mп — приведённые сила и момент, Fу и Mу — уравновешивающие "
    "сила и момент.\n"
    "Положительные углы отсчитываются против часовой стрелки.\n\n"
    "Правила ввода таблиц значений\n"
    "Таблицу можно ввести для всех расчётных положений или только для выбранных. Значение, "
    "заданное в выбранном положении, действует во всех положениях до первого заданного и после "
    "последнего заданного; в положениях между двумя заданными значение интерполируется по двум "
    "ближайшим.\n\n"
    "Пример построения модели\n"
    "1. Создайте папку модели (Файл — Создать) и задайте автора и название.\n"
    "2. В окне «Кинематическая модель» задайте векторы и объедините их в замкнутый контур: "
    "для четырёхзвенника — стойка r4, кривошип r1, шатун r2 и коромысло r3.\n"
    "3. Выберите функцию контура, определяющую неизвестные параметры (например, углы шатуна и "
    "коромысла), и задайте связи векторов.\n"
    "4. В окне «Аргументы» задайте аргумент модели — угол кривошипа α1 по положениям цикла.\n"
    "5. В окне «Время» задайте время работы модели.\n"
    "6. Откройте «Планы положений» и графики параметров, чтобы проверить модель; запишите "
    "модель (Файл — Записать).\n",
    // dynamicNotations
    "Массовые характеристики вектора:\n"
    "m — приведённая масса;\n"
    "J — приведённый момент инерции;\n"
    "dm — производная приведённой массы;\n"
    "dJ — производная приведённого момента инерции.\n\n"
    "Силовые характеристики векторной модели:\n"
    "F — сила;\n"
    "M — момент;\n"
    "Fп — приведённая сила;\n"
    "Mп — приведённый момент;\n"
    "Fу — уравновешивающая сила;\n"
    "Mу — уравновешивающий момент.\n",
    // positions
    "Npos — расчётные положения модели за рабочий цикл T.\n"
    "Положительные углы отсчитываются против часовой стрелки.",
    // planarVector
    "Параметры вектора плоской модели:\n"
    "r — длина, α — угол;\n"
    "V — линейная скорость, ω — угловая скорость;\n"
    "W — линейное ускорение, Ɛ — угловое ускорение.",
    // spatialVector
    "Параметры вектора пространственной модели:\n"
    "r — длина, α — угол в плоскости XY, β — угол в плоскости XZ;\n"
    "V — линейная скорость, ωα и ωβ — угловые скорости;\n"
    "W — линейное ускорение, Ɛα и Ɛβ — угловые ускорения.",
    // tableRules
    "ПРАВИЛА ВВОДА ТАБЛИЦ ЗНАЧЕНИЙ АРГУМЕНТОВ, ВРЕМЕНИ, СИЛ И МОМЕНТОВ\n\n"
    "Таблицу значений можно ввести для всех расчётных положений или только для выбранных "
    "положений.\n\n"
    "Если значения заданы только в выбранных положениях:\n"
    "— во всех положениях до первого заданного действует значение первого заданного положения;\n"
    "— во всех положениях после последнего заданного действует значение последнего заданного;\n"
    "— в положениях между двумя заданными значение интерполируется по двум ближайшим заданным "
    "значениям.\n\n"
    "Пример. Модель имеет 12 положений; значения заданы в положениях 3, 6 и 10.\n"
    "Положения 1 и 2 получают значение положения 3; положения 4 и 5 — значения, "
    "интерполированные между положениями 3 и 6; положения 7, 8 и 9 — значения, "
    "интерполированные между положениями 6 и 10; положения 11 и 12 получают значение "
    "положения 10.\n\n"
    "Клавиши таблицы:\n"
    "Insert — вставить строку;\n"
    "Ctrl+Delete — удалить выбранную строку;\n"
    "F5 — перерисовать график таблицы.\n",
};

// Same field order as the Russian set. The table rules are told both in the general text and in
// tableRules, so a change to them has to be made in both places and in both languages.
const HelpTexts kEnglish{
    // general
    "GENERAL HELP\n\n"
    "Purpose of the program\n"
    "The program models mechanisms and other objects represented as systems of closed vector "
    "contours. A mechanism is described by vectors joined into contours; some vector parameters "
    "(lengths and angles) are given by the model arguments, tables of values over the positions "
    "of the working cycle, and the others are found by closing the contours.\n\n"
    "Capabilities\n"
    "Kinematic model: positions of the links, lengths and angles of the vectors, their velocities "
    "and accelerations, trajectories of vector ends and points, plans of positions, graphs of "
    "parameter dependencies, sums of parameters, angle differences, increments and derivatives.\n"
    "Dynamic model: masses and moments of inertia of the links, forces and moments, reduced loads "
    "and reduced inertia, energy characteristics, reactions in the kinematic pairs, hodographs.\n"
    "Parametric analysis: the cycle recomputed for tables of parameter variants with overlaid "
    "graphs. Reports: a text report and an RTF report.\n\n"
    "Notations used in the panels\n"
    "N — number of the position (design position of the cycle).\n"
    "Vector parameters: r — length; α — angle in the XY plane; β — angle in the XZ plane; "
    "V — linear velocity; ω — angular velocity; W — linear acceleration; Ɛ — angular acceleration.\n"
    "m — reduced mass, J — reduced moment of inertia, dm and dJ — their derivatives.\n"
    "F — force, M — moment, Fп and Mп — reduced force and moment, Fу and Mу — balancing force "
    "and moment.\n"
    "Positive angles are measured counter-clockwise.\n\n"
    "Rules for entering value tables\n"
    "A table can be entered for all design positions or for chosen positions only. A value given "
    "at a chosen position holds for every position before the first given one and after the last "
    "given one; positions between two given ones are interpolated from the two nearest.\n",
    // dynamicNotations
    "Mass characteristics of a vector:\n"
    "m — reduced mass;\n"
    "J — reduced moment of inertia;\n"
    "dm — derivative of the reduced mass;\n"
    "dJ — derivative of the reduced moment of inertia.\n\n"
    "Force characteristics of a vector model:\n"
    "F — force;\n"
    "M — moment;\n"
    "Fп — reduced force;\n"
    "Mп — reduced moment;\n"
    "Fу — balancing force;\n"
    "Mу — balancing moment.\n",
    // positions
    "Npos — design positions of the model over the working cycle T.\n"
    "Positive angles are measured counter-clockwise.",
    // planarVector
    "Parameters of a vector of the planar model:\n"
    "r — length, α — angle;\n"
    "V — linear velocity, ω — angular velocity;\n"
    "W — linear acceleration, Ɛ — angular acceleration.",
    // spatialVector
    "Parameters of a vector of the spatial model:\n"
    "r — length, α — angle in the XY plane, β — angle in the XZ plane;\n"
    "V — linear velocity, ωα and ωβ — angular velocities;\n"
    "W — linear acceleration, Ɛα and Ɛβ — angular accelerations.",
    // tableRules
    "RULES FOR ENTERING TABLES OF ARGUMENTS, TIME, FORCES AND MOMENTS\n\n"
    "A table of values can be entered for all design positions or for chosen positions only.\n\n"
    "When values are given at chosen positions only:\n"
    "— every position before the first given one takes the value of the first given position;\n"
    "— every position after the last given one takes the value of the last given position;\n"
    "— positions between two given ones are interpolated from the two nearest given values.\n\n"
    "Example. The model has 12 positions; values are given at positions 3, 6 and 10.\n"
    "Positions 1 and 2 take the value of position 3; positions 4 and 5 are interpolated between "
    "positions 3 and 6; positions 7, 8 and 9 are interpolated between positions 6 and 10; "
    "positions 11 and 12 take the value of position 10.\n\n"
    "Table keys:\n"
    "Insert — insert a row;\n"
    "Ctrl+Delete — delete the selected row;\n"
    "F5 — redraw the graph of the table.\n",
};

// Draws with the current pen. The head is two strokes of 10 pixels running back from the tip at
// 0.4 radian, about 23 degrees, to either side. An arrow from 30, 160 to 190, 160 has angle 0, so
// its strokes end at 181, 156 and 181, 164.
void Arrow(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
  const double a = std::atan2(y2 - y1, x2 - x1);
  for (double side : {0.4, -0.4}) {
    c.MoveTo(x2, y2);
    c.LineTo(x2 - static_cast<int>(std::lround(10 * std::cos(a + side))),
             y2 - static_cast<int>(std::lround(10 * std::sin(a + side))));
  }
}

// The box is 9 pixels each way: 4 on either side of the point and the point itself. The current
// brush decides whether the circle hides the lines beneath it.
void Hinge(Canvas& c, int x, int y) { c.Ellipse(x - 4, y - 4, x + 5, y + 5); }

// A triangle with its tip at x, y stands on hatched ground. With i at -10, -5, 0 and 5, four
// strokes start on the base 14 pixels down and each leans 5 pixels left while falling 6.
void Support(Canvas& c, int x, int y) {
  c.MoveTo(x, y);
  c.LineTo(x - 10, y + 14);
  c.LineTo(x + 10, y + 14);
  c.LineTo(x, y);
  for (int i = -10; i < 10; i += 5) {
    c.MoveTo(x + i, y + 14);
    c.LineTo(x + i - 5, y + 20);
  }
}

void Text(Canvas& c, int x, int y, const std::string& s) { c.TextOut(x, y, s); }

void Prepare(Canvas& c) {
  c.SetBrushColor(kColorWhite);
  c.FillRect({0, 0, c.Width(), c.Height()});
  // Clear only after the white fill, so that shapes drawn later do not paint over what lies
  // beneath them.
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetPenColor(kColorBlack);
  c.SetPenWidth(1);
  c.SetFontName("MS Sans Serif");
  c.SetFontSize(9);
  c.SetFontColor(kColorBlack);
}

}  // namespace

// The reference is to an object that lasts for the whole run, so a caller may keep it.
// Initialisers of globals elsewhere must not call this, because the strings may not be built yet
// at that time.
const HelpTexts& HelpTextsFor(int language) { return language == 0 ? kRussian : kEnglish; }

// Both halves use the same four points, the right one shifted by dx, so moving a point changes the
// mechanism and its contour together. The shift of 220 takes C, the rightmost point, to 410, still
// inside the 430 pixels of the picture.
void DrawMechanismPicture(Canvas& c) {
  Prepare(c);
  // Left: the mechanism. A and D are fixed supports, C slides along a guide.
  const CanvasPoint A{40, 170}, B{80, 80}, C{190, 120}, D{130, 170};
  c.SetPenWidth(3);
  c.MoveTo(A.x, A.y);
  c.LineTo(B.x, B.y);
  c.LineTo(C.x, C.y);
  c.MoveTo(C.x, C.y);
  c.LineTo(D.x, D.y);
  c.SetPenWidth(1);
  // The slider on the rocker CD.
  c.Rectangle(C.x - 12, C.y - 8, C.x + 12, C.y + 8);
  // The hinges are filled and come after the bars and the slider, so the lines that meet at a
  // joint are hidden inside its circle. The brush colour is still the white from Prepare.
  c.SetBrushStyle(BrushStyle::Solid);
  for (CanvasPoint p : {A, B, C, D}) Hinge(c, p.x, p.y);
  c.SetBrushStyle(BrushStyle::Clear);
  // The tip starts 4 pixels below the pivot, the reach of a hinge circle, so the support meets the
  // circle's lower edge instead of running into it.
  Support(c, A.x, A.y + 4);
  Support(c, D.x, D.y + 4);
  Text(c, A.x - 16, A.y - 14, "A");
  Text(c, B.x - 14, B.y - 16, "B");
  Text(c, C.x + 14, C.y - 16, "C");
  Text(c, D.x + 8, D.y - 16, "D");
  // Right: the closed vector contour r1 + r2 + r3 + r4 = 0.
  const int dx = 220;
  c.SetPenWidth(2);
  // Each arrow starts where the one before it ended, and the last returns to A. The steps are 40,
  // -90, then 110, 40, then -60, 50, then -90, 0, and both columns add up to zero, as the closed
  // contour demands.
  Arrow(c, A.x + dx, A.y, B.x + dx, B.y);
  Arrow(c, B.x + dx, B.y, C.x + dx, C.y);
  Arrow(c, C.x + dx, C.y, D.x + dx, D.y);
  Arrow(c, D.x + dx, D.y, A.x + dx, A.y);
  c.SetPenWidth(1);
  Text(c, A.x + dx + 4, (A.y + B.y) / 2, "r1");
  // The labels sit near the midpoints of their arrows, moved a little to clear the stroke: r2 runs
  // from 300, 80 to 410, 120 and its label goes to 355, 80.
  Text(c, (B.x + C.x) / 2 + dx, (B.y + C.y) / 2 - 20, "r2");
  Text(c, (C.x + D.x) / 2 + dx + 8, (C.y + D.y) / 2, "r3");
  Text(c, (D.x + A.x) / 2 + dx, D.y + 6, "r4");
}

void DrawFormulaPicture(Canvas& c, int language) {
  Prepare(c);
  const bool ru = language == 0;
  constexpr int kMargin = 8;
  // The parts of the formula, each with its call-out.
  const struct {
    // The formula text is shared by both languages; only the call-out differs.
    const char* part;
    const char* ru;
    const char* en;
  } parts[] = {
      {"m = 4;", "число векторов", "number of vectors"},
      {"(1,2,3,4);", "список векторов", "vector list"},
      {"Пл3(r3, α2, α3);", "функция контура", "contour function"},
      {"α3 = α2 + Δα2-3;", "связь векторов", "vector link"},
      {"α1", "аргумент модели", "model argument"},
  };
  const std::string gap = "  ";
  const int room = c.Width() - 2 * kMargin;
  // The largest font up to 11 points that fits the whole formula into the picture's width.
  int size = 11;
  // Tries 11, 10, 9 and so on, and stops at the first size that fits. At 6 points it stops even if
  // the line is still too wide, which bounds the loop. The size in force at the exit stays set for
  // drawing the formula below.
  for (;; --size) {
    c.SetFontSize(size);
    int width = 0;
    for (const auto& p : parts) width += c.TextWidth(p.part);
    // Five parts have four gaps between them, so this 4 must follow the number of parts.
    width += 4 * c.TextWidth(gap);
    if (width <= room || size <= 6) break;
  }
  int x = kMargin;
  const int top = 8;
  // The middle of each part is kept from this pass, because the arrows are drawn after the font
  // has changed and the widths can no longer be measured.
  int centres[std::size(parts)];
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const int w = c.TextWidth(parts[i].part);
    Text(c, x, top, parts[i].part);
    centres[i] = x + w / 2;
    x += w + c.TextWidth(gap);
  }
  // Measured before the font goes to 9 points, since the height depends on the size found above.
  const int formulaBottom = top + c.TextHeight("Пл3");
  c.SetFontSize(9);
  const int line = c.TextHeight("Ag") + 3;
  const std::string caption = ru ? "Параметрическая формула модели" : "Parametric formula of the model";
  const int captionTop = c.Height() - c.TextHeight(caption) - 6;
  // The call-outs step down under the formula from the last part to the first, each with its
  // text starting at the arrow that points up at its part, so no arrow crosses another text.
  int y = formulaBottom + 14;
  const int count = static_cast<int>(std::size(parts));
  const int step = std::min(line + 4, (captionTop - 6 - line - y) / (count - 1));
  for (int i = count - 1; i >= 0; --i) {
    const std::string text = ru ? parts[i].ru : parts[i].en;
    // The text starts 6 pixels left of the arrow, but is pushed inwards where it would cross a
    // margin: 100 pixels of text in a 430 wide picture keep left between 8 and 322. std::clamp
    // requires the lower bound not to exceed the upper, so a call-out must fit between the
    // margins.
    const int left = std::clamp(centres[i] - 6, kMargin, c.Width() - kMargin - c.TextWidth(text));
    // Runs upwards from just above the call-out to 2 pixels below the formula. The first one is 10
    // pixels long, and each later one is longer by a step.
    Arrow(c, centres[i], y - 2, centres[i], formulaBottom + 2);
    Text(c, left, y, text);
    y += step;
  }
  Text(c, kMargin, captionTop, caption);
}

void DrawVectorPicture(Canvas& c) {
  Prepare(c);
  // Planar: vector r at angle α from the X axis.
  const int ox = 30, oy = 160;
  Arrow(c, ox, oy, ox + 160, oy);
  Arrow(c, ox, oy, ox, oy - 140);
  Text(c, ox + 160, oy + 4, "X");
  Text(c, ox - 14, oy - 140, "Y");
  c.SetPenWidth(2);
  // An angle of 36 degrees and a length of 120 put the tip 97 pixels right and 71 up, at 127, 89.
  // The vertical part is subtracted because y grows downwards.
  const double a = kPi / 5;
  const int ex = ox + static_cast<int>(std::lround(120 * std::cos(a)));
  const int ey = oy - static_cast<int>(std::lround(120 * std::sin(a)));
  Arrow(c, ox, oy, ex, ey);
  c.SetPenWidth(1);
  // A circle of radius 40 about the origin. The last two points give the directions of the arc's
  // ends, along the X axis and along r, so the tip can be passed although it lies 120 pixels out.
  c.Arc(ox - 40, oy - 40, ox + 40, oy + 40, ox + 40, oy, ex, ey);
  Text(c, ex + 4, ey - 14, "r");
  Text(c, ox + 44, oy - 26, "α");
  // Spatial: r with α in XY and β in XZ.
  const int sx = 260, sy = 150;
  Arrow(c, sx, sy, sx + 150, sy);
  Arrow(c, sx, sy, sx, sy - 130);
  // The third axis slants down and to the left to suggest depth on a flat picture.
  Arrow(c, sx, sy, sx - 60, sy + 40);
  Text(c, sx + 150, sy + 4, "X");
  Text(c, sx - 14, sy - 130, "Y");
  Text(c, sx - 76, sy + 36, "Z");
  c.SetPenWidth(2);
  Arrow(c, sx, sy, sx + 100, sy - 80);
  c.SetPenWidth(1);
  // The dashed line drops from the tip of r to the level of the X axis. Solid is set again at once
  // because neither Prepare nor the helpers set the style, and dashes would carry over into later
  // drawing.
  c.SetPenStyle(PenStyle::Dash);
  c.MoveTo(sx + 100, sy - 80);
  c.LineTo(sx + 100, sy);
  c.SetPenStyle(PenStyle::Solid);
  Text(c, sx + 104, sy - 96, "r");
  Text(c, sx + 40, sy - 26, "α (XY)");
  Text(c, sx + 10, sy + 10, "β (XZ)");
}
