#pragma once
// A desktop program's command line: file names and switches, and the run string that a later start of the
// program sends to the running one.
//
// A switch begins with "-", or with "/" unless it names an existing file or has a second "/" before any ":"
// or "=" (so "/home/a.dat" is a file and "/2", "/TEST" and "/cwd:/home" are switches). Its name runs to the
// first ":" (else "="), its value behind it, without enclosing double quotes.

#include <QString>
#include <QStringList>
#include <memory>

class QVX_QT_CommandLine {
  public:
    /// An empty command line; the argument has no effect.
    explicit QVX_QT_CommandLine(int unused = 0);
    virtual ~QVX_QT_CommandLine();
    QVX_QT_CommandLine(const QVX_QT_CommandLine&) = delete;
    QVX_QT_CommandLine& operator=(const QVX_QT_CommandLine&) = delete;

    /// Parses the process's arguments. `valueSwitches`, when given, names the switches that take the next
    /// argument as their value, and replaces those given before. False without an application object.
    bool parse(const QStringList* valueSwitches = nullptr);
    /// Parses a run string as getRunstring makes it.
    bool parse(const QString& runString, const QStringList* valueSwitches = nullptr);

    int getFileNameCount() const;
    /// The first file name, or empty.
    QString getFileName() const;
    QString getFileName(int index) const;
    bool getFileName(QString& name) const;
    bool getFileName(QString& name, int index) const;
    QString getInputFile() const;
    /// The first file name with the extension "###", "lst" or "prt"; empty without file names.
    QString getHashFile() const;
    QString getListFile() const;
    QString getProtocolFile() const;
    /// The second file name (else the first) with the extension "qdb".
    QString getQdbaseFile() const;

    /// The folder of the start that sent the run string ("cwd").
    QString getCurrentDir() const;
    /// The suite folder of the switch "s".
    QString getQuorvex() const;
    /// 1 to 4 from "-1" to "-4", or any number from "-instance:<n>"; 0 when none was given.
    int getInstance() const;
    /// 1 for "-test", <n> for "-test:<n>", 0 when none was given.
    int getTestState() const;
    int getArgCount() const;
    /// The program path as started.
    QString getExeName() const;

    bool hasArg(const QString& name) const;
    /// Whether the switch is there, and its value: its own, or for a value switch the next argument.
    bool hasArg(const QString& name, QString& value, const QStringList* valueSwitches = nullptr) const;

    /// Appends the switch `name` ("-" is put in front unless it begins with "-" or "/"). False, and nothing
    /// appended, for no name or one that the run string would not carry whole (one holding a double quote).
    bool addArgument(const QString& name);
    /// Appends `name:value`, the value in double quotes when it holds a blank. False, and nothing appended,
    /// for no name, or where the run string would not read back this name and value: a double quote in
    /// either, or blanks in both.
    bool addArgument(const QString& name, const QString& value);
    /// Adds a file name; it does not reach the run string.
    bool addFilename(const QString& name);
    /// Sets the current folder (the process's when `folder` is empty) and appends it as "cwd"; false when the
    /// folder's name cannot travel in the run string (see addArgument), and then nothing is appended.
    bool addCurrentDir(const QString& folder);
    /// The arguments joined by blanks, those with a blank in double quotes.
    QString getRunstring() const;

  private:
    void parse_arguments(const QStringList* valueSwitches);
    bool read_switch(int& index);

    struct Private;
    std::unique_ptr<Private> d_;
};
