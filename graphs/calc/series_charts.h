#pragma once
// Charts of the model's per-position series in the input windows: a series of values against
// the position (Arg), the three-column tables of the elastic and damping elements (Arg2), and
// the charts and hodographs of point and vector-end tracks (Point_K). Each chart keeps its
// scales and ranges in the series' own curve records; the frame is drawn once after the
// ranges are gathered, then the points one position at a time.
#include "model/arg.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"
#include "platform/canvas.h"

// ---- Arg ----------------------------------------------------------------------------------

// Draws the curve's current point with the series' grid code and point style.
void ArgRecDrawPoint(Arg& series, int i, Canvas& canvas);
// ArgRecReadScaled (through the store), then ArgRecDrawPoint.
void ArgRecPlotPoint(SeriesStore& store, Arg& series, int i, double factor, Canvas& canvas);
// Clears ChartRect, fits the scales to the curve's ranges and draws the axes with arrowheads,
// the texts "№pos" and "Arg", and the grid and tick labels.
void ArgRecDrawFrame(Arg& series, Canvas& canvas);

// ---- Arg2 ---------------------------------------------------------------------------------

// The current points of the three curves in the palette colours black, green, blue.
void ArgRec3DrawPoint(Arg2& series, int i, Canvas& canvas);
// ArgRec3ReadScaled (through the store), then ArgRec3DrawPoint.
void ArgRec3PlotPoint(SeriesStore& store, Arg2& series, int i, double factor, Canvas& canvas);
// Clears ChartRect once, then gives each curve its own scales, origin, axes and texts from its
// ranges (with shared ranges the three sets of axes coincide).
void ArgRec3DrawFrame(Arg2& series, Canvas& canvas);

// ---- Point_K ------------------------------------------------------------------------------

// Draws channel c's current point. For a hodograph (c not 0, grid code not 6), at every
// hodographStep-th position (0: none) an arrow from the value (0, 0) to the point with the
// position number beside its tip.
void PointRecDrawPosition(Point_K& track, int k, int c, int hodographStep, Canvas& canvas);
// The frame of channel c's chart: equal scales unless plotted against the position, the axis
// texts "№pos" and "Value", or "X" and "Y".
void PointRecDrawChartAxes(Point_K& track, bool againstPosition, int c, Canvas& canvas);
