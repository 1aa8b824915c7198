#pragma once
// Messages the program shows beyond the catalogue (refused files, failed writes, problems
// of a run), in Russian and English. Their ids are of their own type, so they can never be
// taken for a catalogue number nor collide with one. A text may hold the places %1 .. %9,
// filled from the arguments in order.
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

enum class ProgramMessage : int {
  // Values read from files that do not fit.
  ValueOutside,           // %1 is %2, outside %3..%4
  FileNameOutsideFolder,  // %1 file name "%2" lies outside the model folder
  FileSizeModelRecord,    // holds %1 bytes, a model record %2
  FileSizeVectorTable,    // holds %1 bytes, a vector table %2
  FileSizeOldLayout,      // holds %1 bytes, the earlier layout %2
  FileLineError,          // %1, line %2: %3
  FileMissing,            // %1: missing
  FileNotRegular,         // %1: cannot be read (not a regular file)
  FileNotOpened,          // %1: cannot be opened (%2)
  FileReadError,          // %1: read error
  FileLonger,             // %1: longer than its record (%2 bytes)
  FileShorter,            // %1: shorter than its record (%2 bytes)
  // What a value is (the %1 of ValueOutside and FileNameOutsideFolder).
  WhatUnitIndex,  // unit index %1
  WhatTimeUnitIndex,
  WhatContourCount,
  WhatOrderContour,        // contour number %1 of the solving order
  WhatContourVectorCount,  // contour %1 vector count
  WhatContourVector,
  WhatContourUnknownVector,
  WhatContourUnknownKind,
  WhatContourStartVector,
  WhatContourFailureVector,
  WhatVectorCount,
  WhatPositionCount,
  WhatArgumentCount,
  WhatArgumentVector,  // argument %1 vector
  WhatArgumentKind,
  WhatArgument,  // argument %1
  WhatWorkingTime,
  WhatForceCount,
  WhatMomentCount,
  WhatForceVector,  // force %1 vector
  WhatForceApplication,
  WhatForceDirection,
  WhatForce,         // force %1
  WhatMomentVector,  // moment %1 vector
  WhatMomentApplication,
  WhatMoment,  // moment %1
  WhatCurveCountReducedLoads,
  WhatCurveCountDynParams,
  WhatDynParamsVector,
  WhatCurveCountKinDiagrams,
  WhatKinDiagramVector,
  WhatCurveCountDependencies,
  WhatCurveCountSums,
  WhatCurveCountAngles,
  WhatLinkSource,  // vector %1 link source
  WhatLinkParameter,
  WhatLinkType,
  WhatCentreCount,
  WhatPowerUnit,
  WhatSpecificPowerForm,
  WhatEfficiencyForm,
  WhatSpringVector,
  // Model names.
  NameEmpty,
  NameControlCharacter,  // The model name "%1" holds a control character
  NameSeparator,
  NameWildcard,
  NameNotCp1251,
  NameTooLong,
  // Folders and files of a model.
  FolderNotCreated,        // The folder %1 cannot be created (%2)
  NotAFolder,              // %1 is not a folder
  FolderNotReadable,       // The folder %1 cannot be read (%2)
  FolderInsideModel,       // The new folder %1 lies inside the model folder %2
  FileNotWritten,          // %1: could not be written
  FileNotCreated,          // %1: could not be created
  FileNotClosed,           // %1: could not be closed
  BlankRecordsNotWritten,  // %1: the blank records could not be written
  PreviousSeriesNotClosed,
  SeriesNotClosed,
  ModelNotWrittenInto,      // The model could not be written into %1:\n%2
  ModelReadBut,             // The model of %1 was read, but:\n%2
  ModelNotSaved,            // The model was not saved:\n%1
  ModelNotSavedIn,          // The model was not saved in %1:\n%2
  NewModelNotWritten,       // The new model was not written:\n%1
  ImportNotWritten,         // The imported model was not written:\n%1
  UnknownSaveMode,          // Unknown save mode %1
  UnknownImportMode,        // Unknown import mode %1
  CurrentLayoutModel,       // %1 is a model file of the current layout; it needs no import
  CurrentLayoutVectors,     // %1 is a vector file of the current layout; the folder needs no import
  ModelNotSavedShort,       // The model was not saved.
  FolderNotOpenedShort,     // The model folder was not opened.
  WindowKeepsProgramOpen,   // The program stays open: the window "%1" does not close.
  ManualMissing,            // The user manual is missing: %1
  ProgramFolderNotCreated,  // cannot create folder %1: %2
  ProgramFileNotCopied,     // cannot copy %1: %2
  // Opening what a folder really holds, and saves that are whole or not made.
  FileNotWrittenBecause,  // %1: could not be written (%2)
  FilesNotWrittenCount,   // %1 files could not be written: %2 (the reason, no file named)
  SaveNotFinished,        // A save into %1 was interrupted and could not be finished: %2
  SaveFinishedAtOpen,     // %1\nThe save is finished when the folder is opened again.
  OpenedReadOnly,         // The folder %1 cannot be written (%2): the model is opened read-only ...
  ReadOnlyNotSaved,       // The model was opened read-only from %1 ...
  FolderHoldsOtherModel,  // The folder %1 holds the model "%2" (%3) ...
  ConfigLinesReplaced,    // config.ini: lines %1 could not be read ... (line %2: %3)
  ConfigShort,            // config.ini holds %1 of 55 lines: lines %2-55 take their defaults
  ConfigEmpty,            // config.ini is empty: every setting takes its default
  ColorTableDefaults,     // ColorVC.ini (%1): the default colours are taken
  ColorTableKept,         // ColorVC.ini: %1; the colour table keeps the %2 rows read before it
  ColorTableCutRow,       // the file ends inside row %1
  LineReason,             // line %1: %2
  FileEmpty,              // the file is empty
  SeriesFileDamaged,      // %1: %2 bytes, %3 whole records for %4 positions
  SeriesFilesDamaged,     // Series files do not hold every position ...: %1
  RecordFilesMissing,     // The record of the model "%1" names files the folder lacks: %2 ...
  // Numbers and text files.
  NotANumber,          // '%1' is not a valid floating point value
  NotAnInteger,        // '%1' is not a valid integer value
  InvalidOperation,    // '%1': invalid floating point operation
  DivisionByZero,      // '%1': division by zero
  OutOfIntegerRange,   // '%1' is out of the integer range
  TextFileNotCreated,  // cannot create %1%2 (the system's reason after ": ")
  TextFileNotWritten,  // cannot write %1%2
  TextFileNotClosed,   // cannot close %1%2
  // Problems of a run over the cycle.
  RunSeriesNotRead,      // series %1 could not be read at %2
  RunSeriesNotWritten,   // series %1 could not be written at %2
  RunContourNotClosed,   // contour %1 did not close at %2
  RunPositions,          // positions %1
  RunSummary,            // %1 problem(s) in the run, %2 position(s) with a problem: %3
  RunSummaryNoPosition,  // %1 problem(s) in the run, none at a position: %2
  RunMore,               // and %1 more
  // The same problems tied to no one position (a series that could not be written at all).
  RunSeriesNotReadWhole,     // series %1 could not be read
  RunSeriesNotWrittenWhole,  // series %1 could not be written
  RunContourNotClosedWhole,  // contour %1 did not close
  // A contour not computed: no contour solved before it places its start.
  RunContourStartNotPlaced,       // contour %1 is not computed (nothing before it places its start): %2
  RunContourStartNotPlacedWhole,  // the same without positions
  RunSolveStopped,                // the solve was stopped at %2 (%1 empty); the model is as it was
  WalkProgress,                   // walking to the position: step %1 of %2; Esc stops
  ContourStartNotPlaced,          // contour %1 is not computed: it starts at the end of vector %2
  OpenContourStartsNotPlaced,     // the open's note: mend the start of these contours:\n%1
  EditorStartVectorRefused,       // contour %1 cannot start at the end of vector %2; it stays
  // Faults of a model found while drawing its plan.
  PlanOrderContourOutside,   // The solving order lists contour %1, outside 1-49
  PlanStartVectorOutside,    // Contour %1 starts at the end of vector %2, outside 0-500
  PlanContourVectorOutside,  // Contour %1 lists vector %2, outside 0-500
  // Background pictures of the plans.
  PictureNotNamed,   // No picture file is named.
  PictureNotOpened,  // Cannot open the picture %1.
  PictureWrongKind,  // The picture %1 is neither a .bmp nor a .jpg file.
  PictureNotRead,    // The picture %1 cannot be read: %2
  PictureTooLarge,   // The picture %1 is too large: %2 x %3 pixels, more than %4 on a side.
  // The kinematic model editor.
  WhatVectorNumber,      // vector number (the %1 of ValueOutside)
  DraftLastContour49,    // no contour created: the last contour of the list is 49
  DraftContourListFull,  // no contour created: the list holds 50 contours
  DraftContourFull,      // no vectors added: contour %1 holds 20 vectors
  // Graph windows.
  WhatCurveXVector,      // curve %1, X-axis vector
  WhatCurveYVector,      // curve %1, Y-axis vector
  PictureNotSaved,       // The picture %1 was not saved: %2
  GraphSettingsRefused,  // The graph settings file %1 was not used: %2
  GraphFileNotWritten,   // The file %1 was not written: %2
  WhatDiagramVector,     // vector number
  PinSharesAdd,          // %1 are shares of one pin (vectors %2 are one body): the pin's force is their sum
  WhatStartPosition,     // number of the starting position
  // The settings windows.
  PrecisionCellInvalid,    // %1, %2: "%3" is not a whole number from 0 to 18
  FavouritesEditsDropped,  // The list has changes that were not saved; drop them?
  // The plan windows.
  ScaleSegmentNotPositive,  // The scale segment %1 is not a length above zero.
  PlanPictureSaved,         // The picture is saved: (its path in the next panel)
  PlanNoPositionSelected,   // None of the positions selected lies among positions 0-%1 of the cycle
  // Value tables of the input windows.
  TableValuesNotWritten,  // The values could not be written to:\n%1
  TextsNotTaken,          // Not taken; the previous values stay:\n%1 (the refusals)
  MotionLawTooFewPositions,
  MotionLawKindNotExtendable,
  MotionLawOverwrite,      // Arguments %1 hold data ...
  PositionCountCut,        // A cycle has at most %1 positions: %2 is cut to %1.
  PositionCountLosesKeys,  // With %1 positions these key positions are lost:\n%2\nChange the count?
  // Printing.
  NoPrinter,  // No printer is installed: nothing was printed.
  // Elastic, damping and element tables.
  kElementFileSize,         // %1: %2 bytes, not whole records of %3 bytes up to %4
  ElementTableMissing,      // Vector %1 has no element table (tables exist for vectors 0-49)
  ElementForceOutside,      // Vector %1: force number %2 is outside 1-4
  ElementForcesNotWritten,  // The force of vector %1 could not be written to %2
  ElementPositionsFailed,   // Vector %1: positions %2 could not be computed
  // The loads windows.
  WhatMomentPlane,     // plane of the moment
  LengthNotAboveZero,  // The length %1 is not above zero: nothing is stored.
  // Parametric analysis and synthesis: what a value is, and tasks refused before a run.
  WhatAnalysisKind,         // parameter %1, varied kind
  WhatAnalysisVector,       // parameter %1, vector number
  WhatSynParamVector,       // parameter %1, vector number
  WhatSynParamElement,      // parameter %1, element index
  WhatSynCriterionVector,   // criterion %1, vector number
  WhatSynCriterionElement,  // criterion %1, element index
  SynStepNotPositive,       // parameter %1: the step %2 is not above 0
  SynCountNegative,         // parameter %1: the number of values %2 is below 0
  SynCountTooLarge,         // parameter %1: %2 values are too many
  SynToleranceNotPositive,  // the accuracy %1 is not above 0
  SynCriterionNotComputed,  // criterion %1 reads what is not computed: %2
  AnalysisVariantProgress,  // variant %1 of %2 (ranges) / (points); Esc stops
  AnalysisRunStopped,       // the analysis was stopped; the model is as it was
  AnalysisValueNotNumber,   // row %1: "%2" is not a number
  SynCombinationProgress,   // combination %1 of %2; Esc stops
  SynRunStopped,            // the synthesis was stopped; the model is as it was
  // The RTF report.
  ReportDataNotWritten,  // The report data could not be written into the folder %1 (%2); no report
  ReportNameRefused,     // The report name "%1" is not a plain file name
  ReportNotMade,         // The RTF report was not made: %1
  DxfNotWritten,         // The DXF file %1 was not written: %2
  // Why (the %2 of DxfNotWritten): a value that is not a finite number, which a DXF file cannot hold.
  DxfVectorNotFinite,        // vector %1 at position %2 gives a coordinate that is not a finite number
  DxfContourStartNotFinite,  // the start of contour %1 at position %2 is not a finite number
  DxfCurveNotFinite,         // curve %1 (vector %2) at position %3 has a value that is not a finite number
  DxfCoordinateNotFinite,    // a coordinate is not a finite number
  // The common reasons the system gives for a failed file operation; a viewer or print job not started.
  ReasonNoPermission,  // no permission
  ReasonNoSpace,       // no space left on the disk
  ReasonNotFound,      // no such file or folder
  ReasonIsFolder,      // it is a folder
  ViewerNotStarted,    // Cannot start %1: %2
  PrintJobNotStarted,  // The print job could not be started.
  // Opening a folder that holds no model.
  FolderHoldsNoModel,  // The folder %1 holds no model. Write the open model into it as "%2"?
  // The report folders missing, and the viewer of a finished report that did not start.
  ReportFoldersMissing,    // The report was not made:\n%1 (what is missing, and where it is set)
  ReportPictureRefused,    // The picture %1 was not saved:\n%2 (the same, for a picture of the report)
  ReportFoldersSetIn,      // The report folders are set in the window "%1" (the button "%2", then "%3").
  ReportViewerNotStarted,  // The program %1 could not be started (RepoRTFL box)
  ReportWrittenTo,         // The report was written to: %1 (the box's second line)
  // The report window's report to the screen, which it writes into the model folder first.
  ScreenReportNotWritten,  // The screen report could not be written into the folder %1: %2
  // The headings of the intermediate model's arguments and cycle time in the screen report.
  IntermediateArgumentsHeading,  // Intermediate model arguments
  IntermediateCycleTimeHeading,  // INTERMEDIATE MODEL CYCLE TIME
  // The main window's commands that import the files of earlier versions.
  ImportVersion300907Item,        // Read an earlier VELT file (version of 30.09.07)
  ImportVersionBefore121208Item,  // Read an earlier VELT file (versions before 12.12.08)
  // The spring group of the forces window.
  SpringToForce,     // Spring -> Force
  SpringStiffness,   // Stiffness:
  SpringFreeLength,  // Free length:
  // The caption of the viewer of the screen report (and the title of its print job).
  DataViewerCaption,  // Вывод цифровых данных
  // The title of the position number in the graphs' lists and legends.
  PositionNumberTitle,  // №пол
  // The dynamic indicators of a coordinate that does not move over the cycle.
  DynCoordinateStill,  // not computed: the parameter %1 of vector %2 does not change over the cycle
  // The dynamic indicators of a mechanism that the energy balance leaves without kinetic energy.
  DynMechanismStalls,  // The mechanism stalls at position %1
  Count
};

// Text of message `id` in `language` (0 Russian, any other value English), UTF-8, with its
// places filled from `args`; a place without an argument stays empty.
std::string LangText(int language, ProgramMessage id, std::initializer_list<std::string_view> args = {});

// The reason the system gives for a failed file operation (an errno value, or an error code
// of the generic or system category), in `language` for the common reasons (no permission,
// no space left, not found, a folder where a file was meant); any other reason as the system
// words it.
std::string SystemReason(int language, int error);
std::string SystemReason(int language, const std::error_code& error);
