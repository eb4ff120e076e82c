/*
 * Checks how error numbers become texts, how an Error carries its number, text and detail, and how
 * ignoreErrors turns a thrown exception back into a number.
 */
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ErrorTable, NumbersCarryTheSystemsTexts)
{
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {err::FileNotFound, "File not found"},
        {err::PathNotFound, "Path not found"},
        {err::DeviceUnavailable, "Device unavailable"},
        {err::PermissionDenied, "Permission denied"},
        {err::FileAlreadyExists, "File already exists"},
        {err::DiskFull, "Disk full"},
        {err::PathFileAccess, "Path/File access error"},
        {err::BadFileName, "Bad file name or number"},
        {err::Overflow, "Overflow"},
        {err::TypeMismatch, "Type mismatch"},
        {err::InvalidCall, "Invalid procedure call or argument"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(c.number), QString(c.text)) << c.number;
    // A number outside the table gets the general text, not an empty string.
    EXPECT_EQ(errorText(12345), QString("Application-defined or object-defined error"));
}

TEST(ErrorTable, ErrorKeepsDetailApartFromDescription)
{
    const Error e(err::FileNotFound, "C:\\x.bmp");
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.description(), QString("File not found"));
    EXPECT_EQ(e.detail(), QString("C:\\x.bmp"));
    // what() joins the two parts, with the detail in brackets, while description() stays free of
    // the path.
    EXPECT_STREQ(e.what(), "File not found (C:\\x.bmp)");
}

TEST(ErrorTable, IgnoreErrorsReportsTheNumber)
{
    int ran = 0;
    EXPECT_EQ(ignoreErrors([&] { ++ran; }), 0);
    EXPECT_EQ(ignoreErrors([] { throw Error(err::DiskFull); }), err::DiskFull);
    // An exception that is not an Error has no number, so it is reported as InvalidCall instead of
    // escaping.
    EXPECT_EQ(ignoreErrors([] { throw std::runtime_error("x"); }), err::InvalidCall);
    EXPECT_EQ(ran, 1);
}
