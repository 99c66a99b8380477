/*
 * Exercises read_source in its three modes: raw shows a window of numbered lines, outline lists
 * reflected declarations, and find searches file names. The fixture's SetUp writes a small source
 * tree with files just inside and just outside the allowed folders, plus links that lead out, and
 * every test sends requests against that tree. The tests check the reply's text as well as its
 * numbers, so the fixture's contents, line positions and byte sizes are part of the expected
 * results.
 */
#include "AssetToolsTestFrame.h"
#include "ScopedTempDirectory.h"
#include "SparseFile.h"
#include "StringPrinters.h"

#include <unistd.h>

// read_source through the real tool server over a test project's source, plug-in and neighbouring folders.
using namespace AssetToolsTestFrame;

namespace
{
	const TCHAR* const DoorHeader = TEXT(
		"#pragma once\n"
		"\n"
		"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDoorOpened, AActor*, Opener);\n"
		"\n"
		"/** A door that opens. */\n"
		"UCLASS(Blueprintable)\n"
		"class ADoor : public AActor\n"
		"{\n"
		"\tGENERATED_BODY()\n"
		"public:\n"
		"\t/** How far it swings. */\n"
		"\n"
		"\tUPROPERTY(EditAnywhere, BlueprintReadWrite)\n"
		"\tfloat SwingAngle = 90.f;\n"
		"\n"
		"\t// Line comment, never collected.\n"
		"\tUFUNCTION(BlueprintCallable,\n"
		"\t\tCategory = \"Door\")\n"
		"\tvoid Open(AActor* Opener,\n"
		"\t\tbool bFast);\n"
		"\n"
		"\tUFUNCTION(BlueprintPure)\n"
		"\tbool IsOpen() const {\n"
		"\t\treturn bOpen; }\n"
		"};\n"
		"\n"
		"UENUM()\n"
		"enum class EDoorState : uint8\n"
		"{\n"
		"\tClosed,\n"
		"};\n");

	class ReadSourceTest : public AssetToolsTest
	{
	protected:
		void SetUp() override
		{
			AssetToolsTest::SetUp();
			Write(TEXT("Source/Game/Door.h"), DoorHeader);
			// This text is 18 bytes long with its newline, the size the find test expects in its
			// listing.
			Write(TEXT("Source/Game/Door.cpp"), TEXT("#include \"Door.h\"\n"));
			// Matches "*Door*" and has a header's extension, yet the find test expects only
			// Door.cpp and Door.h, so generated headers must be left out of the listing.
			Write(TEXT("Source/Game/Door.generated.h"), TEXT("#pragma once\n"));
			Write(TEXT("Source/Game/DoorNotes.txt"), TEXT("notes\n"));
			Write(TEXT("Source/Game/Empty.h"), TEXT(""));
			FString Ten;
			for (int32 Line = 1; Line <= 10; ++Line)
			{
				Ten += FString::Printf(TEXT("line %d\n"), Line);
			}
			Write(TEXT("Source/Game/Ten.h"), Ten);
			// The folder's name begins with the name of the allowed root, so a plain comparison of
			// path beginnings would wrongly let this file through.
			Write(TEXT("Source2/Secret.h"), TEXT("secret\n"));
			Write(TEXT("Top.h"), TEXT("top\n"));
			Write(TEXT("Plugins/Gadget/Source/GadgetDoor.h"), TEXT("#pragma once\n"));
			ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("outside\n"), *(Outside.GetPath() / TEXT("Outside.h"))));
			// The two links lead to the same outside file, once directly and once through its
			// folder, so the path has to be resolved in full before it is compared with the roots.
			ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside.GetPath() / TEXT("Outside.h"))), TCHAR_TO_UTF8(*(Project.GetDir() / TEXT("Source/Game/Linked.h")))), 0);
			ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside.GetPath()), TCHAR_TO_UTF8(*(Project.GetDir() / TEXT("Source/Game/LinkedDir")))), 0);
		}

		// Writes without a byte order mark, because the listed sizes count each byte of the file.
		// A failed ASSERT_TRUE returns from this helper only, and the calling test carries on.
		void Write(const TCHAR* Relative, const FString& Text) const
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Project.GetDir() / Relative), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
		}

		// Relative starts at the project folder, not at its Source folder, while the tool's "file"
		// argument starts below Source: "Source/Game/Door.h" here is "Game/Door.h" there.
		FString Source(const FString& Relative) const { return FPaths::ConvertRelativePathToFull(Project.GetDir() / Relative); }

		FScopedTempDirectory Outside;
	};
}

TEST_F(ReadSourceTest, FileModesStayInsideTheSourceRoots)
{
	struct FCase
	{
		const char* Reason;
		std::string Body;
		// Null means that the request must succeed, and only then is ReadFile compared.
		const TCHAR* ErrorCode;
		FString ReadFile;
	};
	// The path is pasted into the JSON text unescaped, which works as long as it holds no quote or
	// backslash.
	const std::string OutsideFile = TCHAR_TO_UTF8(*(Outside.GetPath() / TEXT("Outside.h")));
	const std::string TopFile = TCHAR_TO_UTF8(*Source(TEXT("Top.h")));
	// The two codes tell apart what was found from what was not: a file that exists outside the
	// roots, or behind a link leading out, gives ACCESS_DENIED, while a wrong extension, an
	// unknown scope or a missing name gives FILE_NOT_FOUND. DoorNotes.txt does exist, but its
	// extension alone makes it count as not found.
	const FCase Cases[] = {
		{"relative to the project source", R"({"file":"Game/Door.h","mode":"raw"})", nullptr, Source(TEXT("Source/Game/Door.h"))},
		{"an unknown mode is an outline", R"({"file":"Game/Door.cpp","mode":"tree"})", nullptr, Source(TEXT("Source/Game/Door.cpp"))},
		{"an empty scope tries every root", R"({"file":"Gadget/Source/GadgetDoor.h","scope":""})", nullptr, Source(TEXT("Plugins/Gadget/Source/GadgetDoor.h"))},
		{"plug-in scope", R"({"file":"Gadget/Source/GadgetDoor.h","scope":"PLUGINS"})", nullptr, Source(TEXT("Plugins/Gadget/Source/GadgetDoor.h"))},
		{"an absolute path inside a root, whatever the scope", "{\"file\":\"" + std::string(TCHAR_TO_UTF8(*Source(TEXT("Source/Game/Door.h")))) + "\",\"scope\":\"engine\"}",
			nullptr, Source(TEXT("Source/Game/Door.h"))},
		{"an empty file reads", R"({"file":"Game/Empty.h","mode":"raw"})", nullptr, Source(TEXT("Source/Game/Empty.h"))},
		{"found in the project folder itself", R"({"file":"Top.h"})", TEXT("ACCESS_DENIED"), FString()},
		{"climbing out with '..'", R"({"file":"../Top.h"})", TEXT("ACCESS_DENIED"), FString()},
		{"a sibling folder named like the root", R"({"file":"../Source2/Secret.h"})", TEXT("ACCESS_DENIED"), FString()},
		{"an absolute path elsewhere", "{\"file\":\"" + OutsideFile + "\"}", TEXT("ACCESS_DENIED"), FString()},
		{"a link leading out", R"({"file":"Game/Linked.h","mode":"raw"})", TEXT("ACCESS_DENIED"), FString()},
		{"a linked folder leading out", R"({"file":"Game/LinkedDir/Outside.h"})", TEXT("ACCESS_DENIED"), FString()},
		{"not a source extension", R"({"file":"Game/DoorNotes.txt"})", TEXT("FILE_NOT_FOUND"), FString()},
		{"an unknown scope resolves nothing", R"({"file":"Game/Door.h","scope":"galaxy"})", TEXT("FILE_NOT_FOUND"), FString()},
		{"no file", R"({"file":7})", TEXT("FILE_NOT_FOUND"), FString()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Envelope = Call("read_source", Case.Body);
		if (Case.ErrorCode)
		{
			EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
			EXPECT_EQ(Envelope->GetObjectField(TEXT("error"))->GetStringField(TEXT("error_code")), Case.ErrorCode);
			continue;
		}
		// This has to be an ASSERT, since the next line reads the data object that belongs to a
		// successful reply.
		ASSERT_TRUE(Envelope->GetBoolField(TEXT("success")));
		EXPECT_EQ(Envelope->GetObjectField(TEXT("data"))->GetStringField(TEXT("file_path")), Case.ReadFile);
	}
	ExpectError(Call("read_source", R"({"file":"Game/Nope.h"})"), TEXT("FILE_NOT_FOUND"), TEXT("Source file not found: Game/Nope.h"),
		TEXT("Use read_source(mode=\"find\") to search for files first|Check the path is relative to Source/ (project) or Source/ (engine)"));
	ExpectError(Call("read_source", R"({"file":"../Top.h"})"), TEXT("ACCESS_DENIED"), TEXT("File is outside allowed source directories"), TEXT(""));
	// An array is valid JSON, but the request body must be an object, so it gets the same error as
	// text that cannot be parsed.
	ExpectError(Call("read_source", "[]"), TEXT("INVALID_JSON"), TEXT("Could not parse request body"), TEXT(""));
}

TEST_F(ReadSourceTest, ASourceFileTooLargeToLoadIsRefusedWithItsSize)
{
	// The second size is one byte over the limit: 64 MiB is 67108864 bytes, and this file has
	// 67108865.
	const TPair<const TCHAR*, int64> Cases[] = {
		{TEXT("Source/Game/Huge.h"), OneAndAHalfGiB},
		{TEXT("Source/Game/Over.h"), 64 * 1024 * 1024 + 1},
	};
	for (const TPair<const TCHAR*, int64>& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Key));
		// A sparse file reports its full size without taking that much room on disk, so the test
		// need not write gigabytes.
		ASSERT_TRUE(MakeSparseFile(Project.GetDir() / Case.Key, Case.Value));
		const std::string File = "Game/" + std::string(TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Case.Key)));
		const FString Message = FString::Printf(TEXT("Failed to read file: %s (the file is %lld bytes, more than the 64 MiB that can be loaded)"), *Source(Case.Key), Case.Value);
		// Both modes have to load the file, so both must refuse it with the same message.
		for (const char* Mode : {"raw", "outline"})
		{
			ExpectError(Call("read_source", "{\"file\":\"" + File + "\",\"mode\":\"" + Mode + "\"}"), TEXT("READ_FAILED"), *Message, TEXT(""));
		}
	}
}

TEST_F(ReadSourceTest, RawShowsAClampedWindowOfNumberedLines)
{
	struct FCase
	{
		const char* Body;
		const TCHAR* Header;
		const TCHAR* FirstLine;
		int32 Offset;
		int32 Limit;
		bool bTruncated;
	};
	const FCase Cases[] = {
		{R"({"offset":8,"limit":5})", TEXT("// Ten.h (10 lines) \u2014 showing lines 9-10\n\n"), TEXT("9: line 9"), 8, 5, false},
		{R"({"offset":99})", TEXT("// Ten.h (10 lines) \u2014 showing lines 10-10\n\n"), TEXT("10: line 10"), 9, 200, false},
		{R"({"offset":-4,"limit":3.9})", TEXT("// Ten.h (10 lines) \u2014 showing lines 1-3\n\n"), TEXT("1: line 1"), 0, 3, true},
		{R"({"offset":2,"limit":0})", TEXT("// Ten.h (10 lines) \u2014 showing lines 3-3\n\n"), TEXT("3: line 3"), 2, 1, true},
		{R"({"offset":1e300,"limit":1e300})", TEXT("// Ten.h (10 lines) \u2014 showing lines 10-10\n\n"), TEXT("10: line 10"), 9, 500, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Body);
		TSharedPtr<FJsonObject> Args;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Case.Body))), Args);
		// The file and the mode are the same for every row, so they are added here and the table
		// holds only the offset and limit. The capitals in "RAW" also check that the mode's letter
		// case does not matter.
		Args->SetStringField(TEXT("file"), TEXT("Game/Ten.h"));
		Args->SetStringField(TEXT("mode"), TEXT("RAW"));
		FString Body;
		FJsonSerializer::Serialize(Args.ToSharedRef(), TJsonWriterFactory<>::Create(&Body));
		const TSharedPtr<FJsonObject> Data = this->Data("read_source", TCHAR_TO_UTF8(*Body));
		const FString Result = Data->GetStringField(TEXT("result"));
		EXPECT_TRUE(Result.StartsWith(FString(Case.Header) + Case.FirstLine + TEXT("\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Result);
		EXPECT_EQ(Data->GetNumberField(TEXT("total_lines")), 10);
		EXPECT_EQ(Data->GetNumberField(TEXT("offset")), Case.Offset);
		EXPECT_EQ(Data->GetNumberField(TEXT("limit")), Case.Limit);
		EXPECT_EQ(Data->GetBoolField(TEXT("truncated")), Case.bTruncated);
	}
	EXPECT_EQ(this->Data("read_source", R"({"file":"Game/Empty.h","mode":"raw"})")->GetStringField(TEXT("result")),
		TEXT("// Empty.h (0 lines) \u2014 showing lines 1-0\n\n"));
}

TEST_F(ReadSourceTest, OutlineListsReflectedDeclarationsWithTheirComments)
{
	const TSharedPtr<FJsonObject> Data = this->Data("read_source", R"({"file":"Game/Door.h"})");
	EXPECT_EQ(Data->GetStringField(TEXT("result")), TEXT("// Door.h (31 lines)\n"
														  "// class ADoor : public AActor\n"
														  "\n=== PROPERTIES (1) ===\n\n"
														  "\t/** How far it swings. */\n"
														  "[L13] UPROPERTY(EditAnywhere, BlueprintReadWrite)\n"
														  "float SwingAngle = 90.f;\n\n"
														  "\n=== FUNCTIONS (2) ===\n\n"
														  "[L17] UFUNCTION(BlueprintCallable, Category = \"Door\")\n"
														  "void Open(AActor* Opener, bool bFast);\n\n"
														  "[L22] UFUNCTION(BlueprintPure)\n"
														  "bool IsOpen() const\n\n"
														  "\n=== DELEGATES (1) ===\n\n"
														  "[L3] DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDoorOpened, AActor*, Opener);\n\n"
														  "\n=== ENUMS (1) ===\n\n"
														  "[L27] UENUM() enum class EDoorState : uint8\n"
														  "enum class EDoorState : uint8\n\n"));
	// One property, two functions, one delegate, one enum and one class make 6. The class has no
	// section of its own and appears only in the heading.
	EXPECT_EQ(Data->GetNumberField(TEXT("total_declarations")), 6) << "the class and the enum count too";
	EXPECT_EQ(Data->GetNumberField(TEXT("total_lines")), 31);

	// The match comes from the comment "How far it swings.", since SwingAngle does not contain
	// "swings". The search therefore covers collected comments and ignores letter case.
	const TSharedPtr<FJsonObject> Filtered = this->Data("read_source", R"({"file":"Game/Door.h","query":"SWINGS"})");
	EXPECT_EQ(Filtered->GetStringField(TEXT("result")), TEXT("// Door.h (31 lines)\n"
															  "// Filtered by \"SWINGS\" (1 matches)\n"
															  "\n=== PROPERTIES (1) ===\n\n"
															  "\t/** How far it swings. */\n"
															  "[L13] UPROPERTY(EditAnywhere, BlueprintReadWrite)\n"
															  "float SwingAngle = 90.f;\n\n"));
	// The two counted matches are the delegate FOnDoorOpened and the function Open, whose only
	// "door" is the Category in its macro.
	const TSharedPtr<FJsonObject> Types = this->Data("read_source", R"({"file":"Game/Door.h","query":"door"})");
	EXPECT_TRUE(Types->GetStringField(TEXT("result")).Contains(TEXT("// Filtered by \"door\" (2 matches)\n"))) << "the class and the enum match but are not counted";

	FString Many;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		Many += FString::Printf(TEXT("UPROPERTY()\nint32 Value%d;\n"), Index);
	}
	Write(TEXT("Source/Game/Many.h"), Many);
	const TSharedPtr<FJsonObject> Cut = this->Data("read_source", R"({"file":"Game/Many.h"})");
	EXPECT_TRUE(Cut->GetStringField(TEXT("result")).EndsWith(TEXT("[L399] UPROPERTY()\nint32 Value199;\n\n\n... truncated (200 of 300 declarations shown). Use 'query' to filter.\n")));
	EXPECT_EQ(Cut->GetNumberField(TEXT("total_declarations")), 300);
}

TEST_F(ReadSourceTest, FindListsSourceFilesOfTheScopeByPattern)
{
	struct FCase
	{
		const char* Body;
		const TCHAR* Result;
		int32 Count;
		int32 Total;
	};
	const FCase Cases[] = {
		{R"({"mode":"find","pattern":"*Door*"})", TEXT("Found 2 files matching \"*Door*\" in project:\n\nSource/Game/Door.cpp (18 bytes)\nSource/Game/Door.h (%s bytes)\n"), 2, 2},
		{R"({"mode":"FIND","pattern":"*Door*","limit":0})", TEXT("Found 2 files matching \"*Door*\" in project (showing first 1):\n\nSource/Game/Door.cpp (18 bytes)\n"), 1, 2},
		{R"({"mode":"find","pattern":"*Door*","scope":"plugins"})", nullptr, 1, 1},
		{R"({"mode":"find","pattern":"../*.h"})", TEXT("No files matching \"../*.h\" found in project scope."), 0, 0},
		{R"({"mode":"find","pattern":"Game/*.h"})", TEXT("No files matching \"Game/*.h\" found in project scope."), 0, 0},
		{R"({"mode":"find","pattern":"*.txt"})", TEXT("No files matching \"*.txt\" found in project scope."), 0, 0},
		{R"({"mode":"find","pattern":"Outside.h"})", TEXT("No files matching \"Outside.h\" found in project scope."), 0, 0},
	};
	const FString DoorSize = FString::Printf(TEXT("%lld"), IFileManager::Get().FileSize(*Source(TEXT("Source/Game/Door.h"))));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Body);
		const TSharedPtr<FJsonObject> Data = this->Data("read_source", Case.Body);
		if (Case.Result)
		{
			// A null Result leaves the text unchecked and compares only the counts. The "%s" is a
			// plain placeholder filled by Replace, so the header's size need not be written into
			// the table.
			EXPECT_EQ(Data->GetStringField(TEXT("result")), FString(Case.Result).Replace(TEXT("%s"), *DoorSize));
		}
		// count is the number of files listed after the limit, total the number found before it: 1
		// and 2 in the row with limit 0.
		EXPECT_EQ(Data->GetNumberField(TEXT("count")), Case.Count);
		EXPECT_EQ(Data->GetNumberField(TEXT("total")), Case.Total);
	}
	// Blanks around the pattern do not hide that it is only a star, and an empty pattern is
	// refused like one that matches everything.
	for (const char* Pattern : {"", " * ", "*.*", "**"})
	{
		SCOPED_TRACE(Pattern);
		ExpectError(Call("read_source", std::string(R"({"mode":"find","pattern":")") + Pattern + "\"}"), TEXT("PATTERN_TOO_BROAD"),
			TEXT("Pattern matches everything; narrow it to a specific name fragment or extension."), TEXT("Try patterns like '*Component.h' or 'BP_*.cpp'"));
	}
}
