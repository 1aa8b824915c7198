/*
 * Turns an open model into the two inputs that plan drawing reads. PlanSettingsFrom assigns the
 * config values field by field and takes the language from its caller. PlanSourcesFrom gathers
 * pointers into the document and the callbacks that reach its host. The sources do not own what
 * they point to, so the document must outlive them and every callback made from them.
 */
#include "plan/calc/document_drawers.h"
#include "plan/calc/plan_inputs.h"

#include "model/config_ini.h"
#include "model/model_document.h"
#include "plan/calc/structural_scheme.h"
#include "texts/lang_text.h"

// The one place where the plan takes its settings from a model's config.ini values.
PlanSettings PlanSettingsFrom(const ModelConfig& c, int language) {
  // This is a snapshot: a later change in the config reaches the drawing only through a new call.
  PlanSettings s;
  s.GravityAxis = c.CfgGravityAxis;
  // The colours are plain casts, so the config has to hold them in Color's own encoding.
  s.ColorForces = static_cast<Color>(c.CfgColorForces);
  s.ColorGravity = static_cast<Color>(c.CfgColorGravity);
  s.ColorMoments = static_cast<Color>(c.CfgColorMoments);
  s.ColorReactions = static_cast<Color>(c.CfgColorReactions);
  s.ShowForces = c.CfgShowForces;
  s.ShowGravity = c.CfgShowGravity;
  s.ShowMoments = c.CfgShowMoments;
  s.ShowReactions = c.CfgShowReactions;
  s.ForceScaleOn = c.CfgForceScaleOn;
  s.HodographVector = c.CfgHodographVector;
  s.HodographHinge = c.CfgHodographHinge;
  s.ShowHodograph = c.CfgShowHodograph;
  s.HodographInMotion = c.CfgHodographInMotion;
  s.ForceScale = c.CfgForceScale;
  s.SimpleVectorLabels = c.CfgSimpleVectorLabels;
  s.BackgroundMode = c.CfgBackgroundMode;
  s.BackgroundColor = static_cast<Color>(c.CfgBackgroundColor);
  s.BackgroundPicture = c.CfgBackgroundPicture;
  s.ShowArguments = c.CfgShowArguments;
  s.ShowContourFunctions = c.CfgShowContourFunctions;
  s.ShowVectorLinks = c.CfgShowVectorLinks;
  s.ShowGears = c.CfgShowGears;
  s.PointCount = c.CfgPointCount;
  s.ShowPointLabels = c.CfgShowPointLabels;
  s.ShowPointTracks = c.CfgShowPointTracks;
  s.PointTrackMode = c.CfgPointTrackMode;
  s.ShowPointVelocities = c.CfgShowPointVelocities;
  s.ShowPointAccelerations = c.CfgShowPointAccelerations;
  s.ColorPointLabels = static_cast<Color>(c.CfgColorPointLabels);
  s.ColorPointTracks = static_cast<Color>(c.CfgColorPointTracks);
  s.ColorPointVelocities = static_cast<Color>(c.CfgColorPointVelocities);
  s.ColorPointAccelerations = static_cast<Color>(c.CfgColorPointAccelerations);
  s.PointVelocityScale = c.CfgPointVelocityScale;
  s.PointAccelerationScale = c.CfgPointAccelerationScale;
  s.StructuralScheme = c.CfgStructuralScheme;
  s.CylinderHighlight = c.CfgCylinderHighlight;
  s.CylinderFrame = c.CfgCylinderFrame;
  s.CylinderStyle = c.CfgCylinderStyle;
  s.HodographStep = c.CfgHodographStep;
  s.Language = language;
  return s;
}

PlanSources PlanSourcesFrom(ModelDocument& doc) {
  PlanSources s;
  s.series = &doc.Series();
  s.vectors = doc.VectorTable();
  s.vectorTracks = doc.VectorTracks;
  s.points = doc.Points;
  s.colors = &doc.ColorTable;
  s.colorRows = &doc.ColorTableRows;
  s.activeVectors = doc.ActiveVectors;
  // The callbacks capture this pointer by value, so they stay usable after this function returns,
  // as long as the document lives.
  ModelDocument* d = &doc;  // its host is asked at each message: the host may change
  s.status = [d](int panel, const std::string& text) { d->Host().BreakStatus(panel, text); };
  s.report = [d](const std::string& text) { d->Host().Status(0, text); };
  s.drawers.drawVector = &DrawPlanVector;
  // Called last, when the series, tables, callbacks and vector drawer are already set in s.
  InstallDocumentDrawers(s, doc);
  return s;
}
