#pragma once
// Every scope of a QDB's variables on its own tab: scopes added and deleted, records moved between them, and
// everything saved in one pass on OK.

class QWidget;

/// Edits the variables of `database` in a modal dialog; its result (1 accepted and saved, 0 rejected).
int qvx_h_editVariables(QWidget* parent, int database);
