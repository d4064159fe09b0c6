#pragma once
// A made-up clinic of a given number of years, always the same for the same years: patients
// with Chinese names, visits spread over the years up to the last day, fee and lab lines,
// arrears and repayments, revisit dates, and lab orders in every state.
#include <QDate>
#include <QString>

class Connection;

struct ClinicSize {
    int patients = 0;
    int visits = 0;
    int feeLines = 0;
    int labLines = 0;
};

// The clinic's last working day; the benchmark's clock stands on it.
QDate ClinicLastDay();

// Writes the clinic into the open, freshly created database in one transaction; false (with
// the engine's message in error) when a write fails.
bool GenerateClinic(Connection& db, int years, ClinicSize* size, QString* error);
