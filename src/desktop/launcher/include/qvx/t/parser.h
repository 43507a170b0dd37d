#pragma once
// The parameter parser of the input language: it annotates the lines of an input file held as a text list,
// reads included files and blocks into it, substitutes the parameters written $(NAME), resolves the #IF
// sections, records the first error, and cuts the input into one module file per active program block.
//
// Line kinds (QVX_T_Zeile::kind): 0 plain, 1 program line, 2 the END of a program block, 3 system line, 4 head
// line, 5 NORM line of an ONDRA block, 6 chapter (+ or -), 7 chapter (*), 8 task marker, 9 inclusion of a
// missing file inside a program block, 10 comment or end marker of a merged inclusion, 11 handled #IF, #ELSEIF,
// #ELSE, #EXIT or #ENDIF, 12 file or block inclusion, 13 apply line, 14 parameter definition or #UNDEF,
// 15 block definition, 16 #IF or branch line whose inactive lines were taken out.
//
// A parse leaves the list in its source view: it holds only its own lines again, while the annotations and the
// read sub-lists stay with the parser. The operations that read annotations show the expanded view while they
// run and return to the source view before they return.

#include <QString>
#include <QStringList>
#include <memory>

class QProgressBar;
class QStatusBar;
class QVX_T_Liste;
class QVX_T_String;
class QVX_T_Zeile;

/// The error codes of the parser; 20 is a warning.
enum QVX_T_ParserError : int {
    QVX_T_NoActiveProgram = 1,
    QVX_T_UndefinedParameter = 2,  ///< a syntax error or a parameter without value
    QVX_T_UnsafeSubstitution = 3,  ///< the value may change an arithmetic expression
    QVX_T_IncludeMissing = 4,
    QVX_T_BlockWithoutEnd = 6,
    QVX_T_NoSuchBlock = 7,
    QVX_T_IfWithoutEndif = 8,
    QVX_T_ElseWithoutIf = 9,
    QVX_T_ExitWithoutIf = 10,
    QVX_T_EndifWithoutIf = 11,
    QVX_T_IncludeWithoutName = 14,
    QVX_T_DefineWithoutName = 15,
    QVX_T_MissingEnddef = 16,
    QVX_T_EnddefWithoutDefine = 17,
    QVX_T_RecursiveInclude = 19,     ///< a file or block includes itself, directly or through others
    QVX_T_MissingEnd = 20,           ///< warning: a program block without a valid END
    QVX_T_JobCounterLocked = 21,     ///< the job counter's lock file was held by another program or unusable
    QVX_T_JobCounterNotStored = 22,  ///< the job counter could not be written back to the settings file
    QVX_T_InputTooLong = 23,         ///< the inclusions would add more lines than an input can hold
    QVX_T_ModuleNotWritten = 24,     ///< a module file could not be written
};

class QVX_T_Parser {
  public:
    /// A parser with nothing parsed.
    QVX_T_Parser();
    QVX_T_Parser(const QVX_T_Parser&) = delete;
    QVX_T_Parser& operator=(const QVX_T_Parser&) = delete;
    /// Releases the parse data (the list itself is not the parser's).
    virtual ~QVX_T_Parser();

    /// Stores the list to parse (not owned) and sets the parameter name and the project name (see below).
    void init(QVX_T_Liste* list, const QString& name = QString(), const QString& project = QString());
    void init(QVX_T_Liste* list, const unsigned short* name, const unsigned short* project);
    /// The value of $(NAME): the base name of `name`, or of the list's file when it is empty.
    void setParameterName(const QString& name);
    void setParameterName(const unsigned short* name);
    /// The value of $(PROJEKT) and $(PROJECT): the base name of `project`, or the parameter name when empty.
    void setParameterProject(const QString& project);
    void setParameterProject(const unsigned short* project);
    /// Whether a scan-only parse still reads included files and leaves apply lines alone.
    void setIncludeInScan(bool include);
    QVX_T_Liste* getList() const;

    /// Annotates the list from `from` (null: the first line) up to `to` (null: the end). With `scanOnly` the
    /// conditional and block directives are left unevaluated and errors 1 and 2 are not recorded; with
    /// `readApplied` the files of apply lines are read. The current folder becomes the folder of the list's
    /// file. The bars may be null. The error code, 0 for success.
    int parse(QVX_T_Zeile* from, QVX_T_Zeile* to, bool scanOnly, bool readApplied, QStatusBar* bar,
              QProgressBar* progress);
    /// The whole list, fully evaluated, applied files not read.
    int parse(QStatusBar* bar = nullptr, QProgressBar* progress = nullptr);
    /// Releases all parse data; the parser is as constructed, the list as it was read.
    void deleteList();

    /// Replaces the $(NAME) references of the text, looked up from `context`; values that hold references are
    /// expanded in turn. Records and returns an error (2 unknown or self-referring, 3 unsafe in an expression).
    int substitute(QVX_T_String& text, QVX_T_Zeile* context);
    /// The value of $(name) seen from `context`: 1 from a definition, 2 a built-in value (NAME, PROJEKT,
    /// PROJECT, HLV, HALVENT), else the environment's answer (0 not set, 1 set, 6 a folder list).
    int getDralixParameter(const QString& name, QVX_T_String& value, QVX_T_Zeile* context);
    int getDralixParameter(const char* name, QVX_T_String& value, QVX_T_Zeile* context);

    /// The first annotated line from `from` on that starts a module: program lines with sign + (flag 1) or -
    /// (flag 2); with flags 1 and 8 also "+" apply lines; flag 4 adds system and apply lines. Null for none.
    QVX_T_Zeile* getNextProg(QVX_T_Zeile* from, int flags);
    /// The kind of the line, 0 for null.
    int getFlag(QVX_T_Zeile* line) const;

    /// Records the error at the line unless one is recorded (codes below 3 are ignored in a scan-only parse);
    /// 0 clears it.
    void setError(int code, QVX_T_Zeile* line);
    int getErrorCode() const;
    QVX_T_Zeile* getErrorLine() const;
    /// The number of the task that holds the error line, 0 for none.
    int getTaskId() const;
    /// The file or block name of errors 4 and 19, the lock file of error 21, the settings file of error 22.
    QString getErrorDetail() const;
    /// The text of the recorded error, German in a German application, with the name of errors 4, 19, 21 and
    /// 22 in angle brackets and the program of warning 20.
    QString getErrorMessage() const;
    bool isParameterError() const;
    bool isPlusProgError() const;
    bool isWarning() const;
    /// Whether a task marker line was met.
    bool isTaskDat() const;
    /// Whether an ONDRA block holds a NORM line.
    bool hasNormSatz() const;
    /// -1 not known, 0 German (a KOPF line came first), 1 English (a HEAD line came first).
    int getInputLanguage() const;
    /// The number of lines of the last parse, included lines counted; 0 when nothing is parsed.
    int getLineCount() const;

    /// Shows the expanded (true) or the source view; the number of inclusion and #IF sites switched.
    int setParsingEnabled(bool expanded);

    /// Writes one module file per active program block from `start` (null: the first line), named by
    /// qvx_t_makeTempModulName; the number of modules begun. Without an active block error 1 is recorded;
    /// where the job counter's lock cannot be had (see next_job_number), error 21, and where the counter cannot
    /// be stored, error 22; then nothing is written.
    int parseAllModuls(QVX_T_Zeile* start, QStatusBar* bar = nullptr, QProgressBar* progress = nullptr);
    /// Appends the module of the program line to `output`: 0, 20 for a block without END, or an error code.
    int parseModul(QVX_T_Liste* output, QVX_T_Zeile* programLine);
    /// All modules collected in one new list, which the caller owns.
    QVX_T_Liste* getParsedTL(QStatusBar* bar = nullptr, QProgressBar* progress = nullptr);

    /// Makes every included file part of the main text, between a comment line and an end marker; the number
    /// merged.
    int insertIncludedFiles();
    /// Writes the modified included files to their own files; the number written.
    int writeIncludedFiles();
    /// As writeIncludedFiles (with `includedFiles`), then the main list when it is modified; the number
    /// written, files that could not be written not counted.
    int writeModifiedFiles(bool includedFiles);
    int writeModifiedFiles();
    /// Takes the current file times of the included files as their read times.
    void resetIncludedFileTime();
    /// The list (the main one or an included file's) that holds the line; the main list for null.
    QVX_T_Liste* getTL(QVX_T_Zeile* line);
    /// Replaces the text of the line in the list that holds it; the same line.
    QVX_T_Zeile* resetStr(QVX_T_Zeile* line, const unsigned short* text);
    QVX_T_Zeile* resetStr(QVX_T_Zeile* line, const QString& text);
    /// The parameter definitions seen from `line` (null: the end), in document order: type 1 the names, 2 the
    /// values, 3 "name = value", else the lines' texts.
    QStringList getParameterList(int type, QVX_T_Zeile* line = nullptr);
    /// The number of program blocks: "+" ones with flag 1, "-" ones with flag 2.
    int getProgCount(int flags);
    /// Whether the line is one of the applied file's lines, its last line excepted.
    bool isInsideApply(QVX_T_Zeile* line, QVX_T_Zeile* applyLine);

    /// The name and value (null: an #UNDEF) of a kind-14 line; false for another line.
    bool getDefinition(QVX_T_Zeile* line, QString& name, QString* value) const;
    /// Gives the definition on a kind-14 line the value that its rewritten text now holds; false for another.
    bool setDefinitionValue(QVX_T_Zeile* line, const QString& value);

  protected:
    /// Evaluates the condition behind the first word of the directive line `text`.
    bool testTrue(const unsigned short* text, QVX_T_Zeile* line);
    /// The block definition or #UNDEF of `name` seen from `start`; null for none.
    QVX_T_Zeile* searchDefine(const unsigned short* name, QVX_T_Zeile* start);
    /// Switches the view; false when nothing is to switch.
    bool selectParsing(bool expanded);

  private:
    // Substitutes as substitute does, recording a failure at `errorLine`; the code of this substitution.
    int substituteAt(QVX_T_String& text, QVX_T_Zeile* context, QVX_T_Zeile* errorLine);
    // The condition of testTrue, its parameters looked up from `context`.
    bool conditionHolds(const unsigned short* text, QVX_T_Zeile* context);
    // Records error 4 with the file that the kind-9 line names; the code recorded.
    int reportMissingInclude(QVX_T_Zeile* line);
    // Takes the task id from the task marker that owns the line.
    void noteTaskOf(QVX_T_Zeile* line);
    static bool isTaskMarker(const QString& text);

    friend void clearParseData(QVX_T_Parser* parser, QVX_T_Liste* list, QVX_T_Zeile* stop);
    struct State;
    class Pass;
    class Modules;
    class ViewGuard;
    std::unique_ptr<State> d;
};

/// Releases the annotations and records of the list's lines from its last line back to, not including, `stop`
/// (null: all); sub-lists are released with them unless they hold `stop`.
void clearParseData(QVX_T_Parser* parser, QVX_T_Liste* list, QVX_T_Zeile* stop);
