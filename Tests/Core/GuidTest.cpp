/*
 * Checks that GUIDs survive the trip to text and back, that malformed text is refused, and that
 * new GUIDs are random and distinct, even across a fork. The text tests share one constant sample,
 * whose printed forms are spelled out by hand and then parsed again. The generation tests look at
 * the printed form of fresh values and compare values drawn by a parent and its child process.
 */
#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// The leading zero and the mix of digits and letters make lost padding or wrong letter case
	// show in the output.
	const FGuid Sample(0x01234567, 0x89ABCDEF, 0x0A1B2C3D, 0xFEDCBA98);
}

TEST(FGuidTest, PrintsEveryTextForm)
{
	struct FCase
	{
		EGuidFormats Format;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{EGuidFormats::Digits, TEXT("0123456789ABCDEF0A1B2C3DFEDCBA98")},
		{EGuidFormats::DigitsLower, TEXT("0123456789abcdef0a1b2c3dfedcba98")},
		{EGuidFormats::DigitsWithHyphens, TEXT("01234567-89AB-CDEF-0A1B-2C3DFEDCBA98")},
		{EGuidFormats::DigitsWithHyphensLower, TEXT("01234567-89ab-cdef-0a1b-2c3dfedcba98")},
		{EGuidFormats::DigitsWithHyphensInBraces, TEXT("{01234567-89AB-CDEF-0A1B-2C3DFEDCBA98}")},
		{EGuidFormats::DigitsWithHyphensInParentheses, TEXT("(01234567-89AB-CDEF-0A1B-2C3DFEDCBA98)")},
		{EGuidFormats::HexValuesInBraces, TEXT("{0x01234567,0x89AB,0xCDEF,{0x0A,0x1B,0x2C,0x3D,0xFE,0xDC,0xBA,0x98}}")},
		{EGuidFormats::UniqueObjectGuid, TEXT("01234567-89ABCDEF-0A1B2C3D-FEDCBA98")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int32>(Case.Format));
		const FString Text = Sample.ToString(Case.Format);
		EXPECT_TRUE(Text.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
		// The existing "x," must still be there afterwards, which shows that AppendString adds to
		// the string and does not replace it.
		FString Appended = TEXT("x,");
		Sample.AppendString(Appended, Case.Format);
		EXPECT_TRUE(Appended.Equals(FString(TEXT("x,")) + Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Appended);
		FGuid Parsed;
		// Parse is not told the format and has to recognise it from the text.
		EXPECT_TRUE(FGuid::Parse(Text, Parsed));
		EXPECT_EQ(Parsed, Sample);
	}
	EXPECT_TRUE(Sample.ToString().Equals(Sample.ToString(EGuidFormats::Digits), ESearchCase::CaseSensitive));
}

TEST(FGuidTest, DigitsFormAgreesWithItsPrintfFormat)
{
	// Includes words with leading zeros, such as 0x1, which must print as 00000001.
	const FGuid Guids[] = {FGuid(), FGuid(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), FGuid(0x0000000F, 0xF0000000, 0x00A00B00, 0x1), Sample};
	for (const FGuid& Guid : Guids)
	{
		const FString Expected = FString::Printf(TEXT("%08X%08X%08X%08X"), Guid.A, Guid.B, Guid.C, Guid.D);
		EXPECT_TRUE(Guid.ToString(EGuidFormats::Digits).Equals(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Expected);
	}
}

TEST(FGuidTest, RejectsMalformedText)
{
	// In order: empty, one digit short, a letter that is not hexadecimal, a wrong separator,
	// mismatched brackets, and a minus sign where a digit belongs.
	const TCHAR* Bad[] = {
		TEXT(""),
		TEXT("0123456789ABCDEF0A1B2C3DFEDCBA9"),
		TEXT("0123456789ABCDEF0A1B2C3DFEDCBA9G"),
		TEXT("01234567-89AB-CDEF-0A1B_2C3DFEDCBA98"),
		TEXT("{01234567-89AB-CDEF-0A1B-2C3DFEDCBA98)"),
		TEXT("-1234567-89AB-CDEF-0A1B-2C3DFEDCBA98"),
	};
	for (const TCHAR* Text : Bad)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Text));
		// Starts from a known value so that a partial write by a failed parse would show.
		FGuid Parsed = Sample;
		EXPECT_FALSE(FGuid::Parse(Text, Parsed));
		EXPECT_EQ(Parsed, Sample) << "untouched on failure";
	}
	FGuid Parsed;
	// ParseExact insists on the layout, so missing hyphens fail, but lower-case digits pass for
	// the upper-case format.
	EXPECT_FALSE(FGuid::ParseExact(Sample.ToString(EGuidFormats::Digits), EGuidFormats::DigitsWithHyphens, Parsed));
	EXPECT_TRUE(FGuid::ParseExact(Sample.ToString(EGuidFormats::DigitsWithHyphensLower), EGuidFormats::DigitsWithHyphens, Parsed));
}

TEST(FGuidTest, NewGuidsAreRandomVersionFour)
{
	TSet<FGuid> Seen;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		const FString Text = Guid.ToString(EGuidFormats::DigitsWithHyphensLower);
		// Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the first
		// digit of the third group, which holds the version.
		ASSERT_EQ(Text[14], '4') << TCHAR_TO_UTF8(*Text);
		// Index 19 opens the fourth group. The variant fixes its top two bits to 10, which leaves
		// 8, 9, a or b.
		ASSERT_TRUE(Text[19] == '8' || Text[19] == '9' || Text[19] == 'a' || Text[19] == 'b') << TCHAR_TO_UTF8(*Text);
		Seen.Add(Guid);
	}
	EXPECT_EQ(Seen.Num(), 1000);

	FGuid Guid = FGuid::NewGuid();
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_FALSE(FGuid().IsValid());
}

TEST(FGuidTest, AForkedChildDrawsOtherGuidsThanItsParent)
{
	// The parent has drawn before the fork, so random bytes wait in its block when the child starts.
	FGuid::NewGuid();
	int Pipe[2];
	ASSERT_EQ(pipe(Pipe), 0);
	const pid_t Child = fork();
	ASSERT_NE(Child, -1);
	if (Child == 0)
	{
		// The child reports through the pipe, since its copy of the test state is invisible to the
		// parent.
		const FGuid Guid = FGuid::NewGuid();
		const bool bWritten = write(Pipe[1], &Guid, sizeof(Guid)) == static_cast<ssize_t>(sizeof(Guid));
		// Ends the child at once, without running the exit handlers or flushing the stdio buffers
		// it inherited from the parent.
		_exit(bWritten ? 0 : 1);
	}
	FGuid FromChild;
	const bool bRead = read(Pipe[0], &FromChild, sizeof(FromChild)) == static_cast<ssize_t>(sizeof(FromChild));
	int Status = 0;
	waitpid(Child, &Status, 0);
	close(Pipe[0]);
	close(Pipe[1]);
	ASSERT_TRUE(bRead);
	// The parent's next draw is the one a child reusing the inherited bytes would have matched.
	EXPECT_NE(FromChild, FGuid::NewGuid());
}
