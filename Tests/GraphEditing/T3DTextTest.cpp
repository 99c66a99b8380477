/*
 * Tests the reader and writer for the text form in which the engine's editor exports objects.
 * ReadBlocks turns text into a tree of object blocks and WriteBlocks turns the tree back into
 * text. Values in the tree are still raw, and Unquote, ReadFields, VisitFields and ReadList take
 * them apart further. The tests share one constant sample and no changing state, so they can run
 * in any order. Malformed input is expected to give fewer or shorter results, not an error.
 */
#include "StringPrinters.h"
#include "T3D/T3DText.h"
#include <gtest/gtest.h>

// In a namespace of its own: a using-directive at file scope would reach the files the unity build puts after this one.
namespace T3DTextTest
{
using namespace UE::T3D;

// A node block as the engine's editor writes it, with a nested sub-object declared and then defined.
static const TCHAR* const NestedNodeText = TEXT(
	"Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_0\" ExportPath=\"/Script/UnrealEd.MaterialGraphNode'/Game/M.M:MaterialGraph_0.MaterialGraphNode_0'\"\r\n"
	"   Begin Object Class=/Script/Engine.MaterialExpressionMultiply Name=\"MaterialExpressionMultiply_0\"\r\n"
	"   End Object\r\n"
	"   Begin Object Name=\"MaterialExpressionMultiply_0\"\r\n"
	"      ConstB=2.000000\r\n"
	"   End Object\r\n"
	"   NodePosX=-400\r\n"
	"   NodeComment=\"a = b, \\\"c\\\"\"\r\n"
	"   CustomProperties Pin (PinId=0123456789ABCDEF0123456789ABCDEF,PinName=\"A\",LinkedTo=(MaterialGraphNode_1 FEDCBA9876543210FEDCBA9876543210,),)\r\n"
	"End Object\r\n");

TEST(T3DText, ReadsBlocksPropertiesCustomPropertiesAndNestedSubObjects)
{
	const TArray<FObjectBlock> Blocks = ReadBlocks(NestedNodeText);
	ASSERT_EQ(Blocks.Num(), 1);
	const FObjectBlock& Node = Blocks[0];
	EXPECT_EQ(Node.ClassName, FString(TEXT("/Script/UnrealEd.MaterialGraphNode")));
	EXPECT_EQ(Node.ObjectName, FString(TEXT("MaterialGraphNode_0")));
	EXPECT_EQ(Node.ExportPath, FString(TEXT("/Script/UnrealEd.MaterialGraphNode'/Game/M.M:MaterialGraph_0.MaterialGraphNode_0'")));
	// The declaration and the definition stay two entries in text order and are not merged: the
	// first carries the class, the second only the name and the property.
	ASSERT_EQ(Node.SubObjects.Num(), 2);
	EXPECT_EQ(Node.SubObjects[0].ClassName, FString(TEXT("/Script/Engine.MaterialExpressionMultiply")));
	EXPECT_TRUE(Node.SubObjects[1].ClassName.IsEmpty());
	ASSERT_EQ(Node.SubObjects[1].Properties.Num(), 1);
	EXPECT_EQ(Node.SubObjects[1].Properties[0].Value, FString(TEXT("2.000000")));
	// The pin line is full of equals signs but is not counted here, because its keyword sends it
	// to CustomProperties.
	ASSERT_EQ(Node.Properties.Num(), 2);
	// The comment's value contains " = " itself, so only the first equals sign splits the line.
	// The value is stored with its quotes and escapes until Unquote removes them.
	EXPECT_EQ(Unquote(Node.Properties[1].Value), FString(TEXT("a = b, \"c\"")));
	ASSERT_EQ(Node.CustomProperties.Num(), 1);
	EXPECT_TRUE(Node.CustomProperties[0].StartsWith(TEXT("Pin (")));
}

TEST(T3DText, CustomPropertiesKeepTheirTextWithoutTheWhiteSpaceAroundIt)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("   CustomProperties Pin (PinName=\"A B\",)\r\n"), TEXT("Pin (PinName=\"A B\",)"), "indented and ended by CR LF"},
		{TEXT("\tcustomPROPERTIES \t Pin (X=1)\t \r"), TEXT("Pin (X=1)"), "the keyword in any case, tabs and a lone CR"},
		{TEXT("CustomProperties Pin (X=\"  \")\u3000\n"), TEXT("Pin (X=\"  \")"), "white space inside is kept, wide white space at the end is not"},
		{TEXT("CustomProperties SomethingElse"), TEXT("SomethingElse"), "the last line of the text, without a line break"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The added line break ends a case that has none of its own. After a case that already has
		// one it leaves a blank line, which must not become a property.
		const TArray<FObjectBlock> Blocks = ReadBlocks(FString(TEXT("Begin Object Class=A Name=\"N\"\n")) + Case.Line + TEXT("\nEnd Object\n"));
		ASSERT_EQ(Blocks.Num(), 1);
		ASSERT_EQ(Blocks[0].CustomProperties.Num(), 1);
		// FString's == ignores case, so the texts are compared as C strings to catch a change of
		// case as well.
		EXPECT_STREQ(TCHAR_TO_UTF8(*Blocks[0].CustomProperties[0]), TCHAR_TO_UTF8(Case.Expected));
		EXPECT_TRUE(Blocks[0].Properties.IsEmpty());
	}
	// The bare keyword has neither a space after it nor an equals sign, so it gives nothing.
	// CustomPropertiesPin=1 merely starts with the keyword and is read as an ordinary property.
	const TArray<FObjectBlock> Bare = ReadBlocks(TEXT("Begin Object Class=A Name=\"N\"\nCustomProperties\nCustomPropertiesPin=1\nEnd Object\n"));
	ASSERT_EQ(Bare.Num(), 1);
	EXPECT_TRUE(Bare[0].CustomProperties.IsEmpty()) << "the keyword needs the space after it";
	ASSERT_EQ(Bare[0].Properties.Num(), 1);
	EXPECT_STREQ(TCHAR_TO_UTF8(*Bare[0].Properties[0].Name), "CustomPropertiesPin");
}

TEST(T3DText, WrittenBlocksReadBackTheSame)
{
	const TArray<FObjectBlock> Blocks = ReadBlocks(NestedNodeText);
	const FString Written = WriteBlocks(Blocks);
	// The second writing is compared with the first and not with the sample, because the sample
	// has CR LF line ends and the writer uses a plain line feed.
	EXPECT_EQ(WriteBlocks(ReadBlocks(Written)), Written);
	EXPECT_TRUE(Written.StartsWith(TEXT("Begin Object Class=/Script/UnrealEd.MaterialGraphNode Name=\"MaterialGraphNode_0\" ExportPath=\"")));
	// Each level is indented by three spaces, and a block without a class is written without
	// "Class=", so a definition does not turn into a second declaration.
	EXPECT_TRUE(Written.Contains(TEXT("\n   Begin Object Name=\"MaterialExpressionMultiply_0\"\n      ConstB=2.000000\n   End Object\n")));
}

TEST(T3DText, ReadsRecordFieldsWithQuotesNestedParenthesesAndATrailingComma)
{
	// The type is spelled with its namespace because the engine has a global FField as well, which
	// the using-directive would make ambiguous.
	const TArray<UE::T3D::FField> Fields = ReadFields(TEXT(
		"(PinId=0123,PinName=\"In, (String)\",PinFriendlyName=NSLOCTEXT(\"K2Node\", \"Target\", \"Target\"),PinType.PinSubCategoryMemberReference=(),"
		"LinkedTo=(K2Node_Event_0 AAAA,K2Node_Knot_3 BBBB,),bHidden=False,)"));
	// Commas inside quotes or parentheses do not split, so the NSLOCTEXT value and the link list
	// count as one field each. The trailing comma adds no empty seventh field.
	ASSERT_EQ(Fields.Num(), 6);
	EXPECT_EQ(Unquote(*FindField(Fields, TEXT("PinName"))), FString(TEXT("In, (String)")));
	EXPECT_EQ(*FindField(Fields, TEXT("PinFriendlyName")), FString(TEXT("NSLOCTEXT(\"K2Node\", \"Target\", \"Target\")")));
	// Keys are found whatever their case, and an empty pair of parentheses is kept as the value
	// "()".
	EXPECT_EQ(*FindField(Fields, TEXT("pintype.pinsubcategorymemberreference")), FString(TEXT("()")));
	// The list follows the same rule for a trailing comma: two links, each keeping the space
	// between its two parts.
	const TArray<FString> Links = ReadList(*FindField(Fields, TEXT("LinkedTo")));
	ASSERT_EQ(Links.Num(), 2);
	EXPECT_EQ(Links[1], FString(TEXT("K2Node_Knot_3 BBBB")));
	// A missing key gives null, so a caller has to check before dereferencing unless the field is
	// known to be there.
	EXPECT_EQ(FindField(Fields, TEXT("DefaultValue")), nullptr);
}

TEST(T3DText, VisitingFieldsGivesWhatReadingThemCopiesAndStopsWhereAsked)
{
	// Apart from the first, the records are broken or empty: stray spaces, a field without an
	// equals sign, an empty key, quotes and parentheses left open. The two readers must agree on
	// these as well.
	const FString Records[] = {
		TEXT("(PinId=0123,PinName=\"In, (String)\",LinkedTo=(K2Node_Event_0 AAAA,),bHidden=False,)"),
		TEXT("  ( Key = Value , bare , =empty key, Unclosed=\"a,b"),
		TEXT("Key=(Open,(Nested)"),
		TEXT("(,,)"),
		TEXT(""),
	};
	for (const FString& Record : Records)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Record));
		TArray<UE::T3D::FField> Visited;
		UE::T3D::VisitFields(*Record, Record.Len(), [&Visited](FStringView Key, FStringView Value)
			{
				// The views carry a length and need not end in a null, so the copies are made from
				// pointer and length.
				Visited.Add({FString(Key.Len(), Key.GetData()), FString(Value.Len(), Value.GetData())});
				return true;
			});
		const TArray<UE::T3D::FField> Read = ReadFields(Record);
		// Asserted, not just expected, because the loop below indexes both arrays by one count.
		ASSERT_EQ(Visited.Num(), Read.Num());
		for (int32 Index = 0; Index < Read.Num(); ++Index)
		{
			EXPECT_TRUE(Visited[Index].Key.Equals(Read[Index].Key, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Visited[Index].Key);
			EXPECT_TRUE(Visited[Index].Value.Equals(Read[Index].Value, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Visited[Index].Value);
		}
	}
	const FString Record = TEXT("(A=1,B=2,C=3)");
	TArray<FString> Keys;
	UE::T3D::VisitFields(*Record, Record.Len(), [&Keys](FStringView Key, FStringView Value)
		{
			Keys.Add(FString(Key.Len(), Key.GetData()));
			// The visit adds B before it returns false, so Keys holds A and B, and C is not
			// visited.
			return !Key.Equals(TEXT("B"));
		});
	ASSERT_EQ(Keys.Num(), 2) << "the walk stops at the field whose visit returns false";
	EXPECT_TRUE(Keys[1].Equals(TEXT("B"), ESearchCase::CaseSensitive));
}

TEST(T3DText, QuotingEscapesWhatUnquotingRestores)
{
	const FString Text = TEXT("line\none \"quoted\" back\\slash\ttab 'single'");
	// The text mixes a line break, a tab, both kinds of quote and a backslash, so an escape that
	// only one of the two functions knows would show up here.
	EXPECT_EQ(Unquote(Quote(Text)), Text);
	EXPECT_EQ(Unquote(TEXT("bare")), FString(TEXT("bare")));
	// Text without quotes comes back as it is; a missing closing quote costs nothing but the
	// opening one.
	EXPECT_EQ(Unquote(TEXT("\"unterminated")), FString(TEXT("unterminated")));
	const struct
	{
		const TCHAR* Quoted;
		const TCHAR* Expected;
		const char* Why;
	} Cases[] = {
		{TEXT("\"\\na\\tb\""), TEXT("\na\tb"), "an escape first, then one between runs"},
		{TEXT("\"a\\\\\""), TEXT("a\\"), "an escaped backslash last"},
		{TEXT("\"a\\"), TEXT("a\\"), "a backslash that ends the text is kept"},
		{TEXT("\"a\\\"b\" c\""), TEXT("a\"b"), "an escaped quote, then what follows the closing quote is left out"},
		{TEXT("\"\""), TEXT(""), "empty quotes"},
		{TEXT("\""), TEXT(""), "a lone quote"},
	};
	// The table's struct has no name, so the loop has to use auto.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_TRUE(Unquote(Case.Quoted).Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Unquote(Case.Quoted));
	}
}

TEST(T3DText, HostileTextNeverBreaksTheReader)
{
	struct FCase
	{
		const TCHAR* Text;
		int32 ExpectedBlocks;
		const char* Why;
	};
	// The count is of outermost blocks. In the second case two stray End Object lines come first,
	// and the block after them must still be read, giving 1.
	const FCase Cases[] = {
		{TEXT("Begin Object Class=A Name=\"N\"\nX=1\n"), 0, "a block never closed is dropped"},
		{TEXT("End Object\nEnd Object\nBegin Object Name=\"N\"\nEnd Object\n"), 1, "stray End Object lines are ignored"},
		{TEXT("Begin Object Class=A Name=\"unterminated\nX=(((\"\nEnd Object\n"), 1, "unterminated quotes and parentheses end at the line"},
		{TEXT("Begin Object Class=A Name=\"N\"\n=orphan\nno equals sign\nEnd Object"), 1, "lines that are not properties are skipped"},
		{TEXT(""), 0, "empty text"},
		{TEXT("Begin Objective\nEnd Objects\n"), 0, "keywords must be whole words"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(ReadBlocks(Case.Text).Num(), Case.ExpectedBlocks);
	}

	// Builds blocks nested four times deeper than the limit, each with its own End Object, so the
	// limit and not a missing end decides the result.
	FString Deep;
	for (int32 Level = 0; Level < MaxBlockDepth * 4; ++Level)
	{
		Deep += TEXT("Begin Object Class=A Name=\"N\"\n");
	}
	for (int32 Level = 0; Level < MaxBlockDepth * 4; ++Level)
	{
		Deep += TEXT("End Object\n");
	}
	const TArray<FObjectBlock> Blocks = ReadBlocks(Deep);
	ASSERT_EQ(Blocks.Num(), 1);
	// Counting starts at 1 for the outermost block, and the loop adds one for each first child.
	// The reader must keep exactly MaxBlockDepth levels and leave out the deeper ones.
	int32 Depth = 1;
	for (const FObjectBlock* Block = &Blocks[0]; Block->SubObjects.Num() > 0; Block = &Block->SubObjects[0])
	{
		++Depth;
	}
	EXPECT_EQ(Depth, MaxBlockDepth);

	// Malformed records only have to come back without a crash or a hang.
	for (const TCHAR* Record : {TEXT("("), TEXT(")"), TEXT("(,,,)"), TEXT("(A=\"\\"), TEXT("(A=(B=(C=\"x)"), TEXT("=,=,=)")})
	{
		// The results are dropped on purpose, as returning at all is what is tested. Both readers
		// get each record, whether or not it has the shape they expect.
		ReadFields(Record);
		ReadList(Record);
	}
}
} // namespace T3DTextTest
