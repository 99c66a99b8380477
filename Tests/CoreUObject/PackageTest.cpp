/*
 * Checks the way from packages in memory to their text files and back: which objects a save picks,
 * how they are written, and how a load rebuilds them, resolves references and reports trouble.
 * Round trips go through MakeAsset, Save, Unload and LoadObject in that order; without Unload the
 * load would find the original in memory and never read the file. The scoped project comes first
 * in tests that use files, as it supplies the folder behind /Game. A log capture has to exist
 * before the call whose messages it counts.
 */
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include <gtest/gtest.h>

/** Logs its custom lines in the parts it is given, as a writer that builds a line in several calls does. */
class UTestCustomLinesObject : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTestCustomLinesObject, UObject, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UTestCustomLinesObject() = default;
	// Each element goes to the output in a call of its own and may hold part of a line or several
	// lines.
	TArray<FString> Parts;

	// Neither joins the parts nor adds breaks or the indent, so line splitting, trimming and
	// indentation are left entirely to the device that receives them.
	void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override
	{
		for (const FString& Part : Parts)
		{
			Out.Log(Part);
		}
	}
};
// The initialiser is empty and registers no property for Parts, so its content reaches the file
// only through the custom lines.
IMPLEMENT_CORE_INTRINSIC_CLASS(UTestCustomLinesObject, UObject, {})

namespace
{
	/** A package with one asset and a subobject that refers back to it. */
	UTestObject* MakeAsset(const TCHAR* PackageName)
	{
		UPackage* Package = CreatePackage(PackageName);
		// The asset takes the last part of the package name, so /Game/Things/Box holds Box and its
		// path is /Game/Things/Box.Box. Loading by package name alone depends on that match.
		UTestObject* Asset = NewObject<UTestObject>(Package, FName(*FPackageName::GetShortName(PackageName)), RF_Public | RF_Standalone | RF_Transactional);
		// Has neither the public nor the standalone flag, so it is saved only because the asset
		// refers to it.
		UTestObject* Part = NewObject<UTestObject>(Asset, TEXT("Part"), RF_Transactional);
		Asset->Count = 42;
		// The line break and the quotes have to be escaped in a text file that holds one property
		// to a line.
		Asset->Label = TEXT("Line one\nline \"two\"");
		Asset->Location = FVector(1, 2, 3);
		Asset->Mode = ETestMode::Running;
		// The asset lists itself, which makes a cycle of one. The order matters to callers: Part
		// is index 0, the asset index 1, and anything added later starts at 2.
		Asset->Children = {Part, Asset};
		Asset->Scores.Add(TEXT("Jump"), 3);
		// A transient value, set so that tests can see it missing from the file and back at 0
		// after a load.
		Asset->Scratch = 99;
		Part->Target = Asset;
		Part->Words = {TEXT("a"), TEXT("b")};
		return Asset;
	}

	// Saves every standalone object of the package and whatever those reach. The result is false
	// when the save is refused or fails, so callers have to check it.
	bool Save(UObject* Asset, const FString& Filename)
	{
		FSavePackageArgs Args;
		Args.TopLevelFlags = RF_Standalone;
		return UPackage::SavePackage(Asset->GetOutermost(), Asset, *Filename, Args);
	}

	/** Moves the in-memory package out of the way, so that the next load reads the file. */
	void Unload(const TCHAR* PackageName)
	{
		// The assertions here end only this helper and not the calling test, because a fatal gtest
		// failure returns just from the function it is in.
		UPackage* Package = FindPackage(nullptr, PackageName);
		ASSERT_NE(Package, nullptr);
		// Renaming frees the path without destroying anything, so pointers taken before the call
		// can still be compared with what is loaded. The generated name keeps repeated unloads
		// from colliding.
		ASSERT_TRUE(Package->Rename(*MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Unloaded"))).ToString(), nullptr, REN_NonTransactional));
	}
}

TEST(Package, SavedAssetsLoadBackWithTheirValuesAndInnerReferences)
{
	FScopedTestProject Project;
	UTestObject* Original = MakeAsset(TEXT("/Game/Things/Box"));
	const FString Filename = FPackageName::LongPackageNameToFilename(TEXT("/Game/Things/Box"), FPackageName::GetAssetPackageExtension());
	// The engine's mapping and the test project's helper must agree, since other tests use only
	// the helper.
	EXPECT_EQ(Filename, Project.PackageFile(TEXT("/Game/Things/Box")));
	ASSERT_TRUE(Save(Original, Filename));
	EXPECT_FALSE(Original->GetOutermost()->IsDirty());

	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	EXPECT_TRUE(Text.StartsWith(TEXT("Begin Package Name=\"/Game/Things/Box\" Version=1\n")));
	EXPECT_TRUE(Text.Contains(TEXT("Begin Object Class=/Script/OrlixTests.TestObject Name=\"Box\" Flags=Public|Standalone|Transactional\n")));
	// Three spaces of indent mark a property of the asset itself; the nested Part has six, as in
	// the Target check below.
	EXPECT_TRUE(Text.Contains(TEXT("\n   Count=42\n")));
	EXPECT_TRUE(Text.Contains(TEXT("\n   Location=(X=1.000000,Y=2.000000,Z=3.000000)\n")));
	EXPECT_TRUE(Text.Contains(TEXT("\n      Target=\"/Script/OrlixTests.TestObject'/Game/Things/Box.Box'\"\n"))) << TCHAR_TO_UTF8(*Text);
	// MakeAsset never sets Ratio, so it still has its default.
	EXPECT_FALSE(Text.Contains(TEXT("Ratio="))) << "values equal to the class defaults are left out";
	EXPECT_FALSE(Text.Contains(TEXT("Scratch="))) << "transient values are not saved";

	Unload(TEXT("/Game/Things/Box"));
	UTestObject* Loaded = LoadObject<UTestObject>(nullptr, TEXT("/Game/Things/Box.Box"));
	ASSERT_NE(Loaded, nullptr);
	// A different object proves that the file was read and that the original was not simply found
	// again.
	EXPECT_NE(Loaded, Original);
	EXPECT_EQ(Loaded->Count, 42);
	// The original was only renamed away, so its label can still serve as the expected value.
	EXPECT_EQ(Loaded->Label, Original->Label);
	EXPECT_EQ(Loaded->Location, FVector(1, 2, 3));
	EXPECT_EQ(Loaded->Mode, ETestMode::Running);
	EXPECT_EQ(Loaded->Scores.FindRef(TEXT("Jump")), 3);
	// The original held 99. As the value was not saved, the loaded object has its default.
	EXPECT_EQ(Loaded->Scratch, 0);
	ASSERT_EQ(Loaded->Children.Num(), 2);
	UTestObject* Part = Cast<UTestObject>(Loaded->Children[0]);
	ASSERT_NE(Part, nullptr);
	EXPECT_EQ(Part->GetOuter(), Loaded) << "references inside the package point at the loaded objects";
	EXPECT_EQ(Part->Target, Loaded);
	// The reference of the asset to itself must lead to the new object, not to the renamed
	// original.
	EXPECT_EQ(Loaded->Children[1], Loaded);
	EXPECT_EQ(Part->Words, TArray<FString>({TEXT("a"), TEXT("b")}));
	EXPECT_FALSE(Loaded->GetOutermost()->IsDirty());
	// RF_WasLoaded is not among the flags written in the file, so the load has to add it.
	EXPECT_TRUE(Loaded->HasAllFlags(RF_Public | RF_Standalone | RF_Transactional | RF_WasLoaded));
}

TEST(Package, APackageOfSeveralMegabytesIsWrittenWholeAndLoadsBack)
{
	FScopedTestProject Project;
	UTestObject* Asset = MakeAsset(TEXT("/Game/Large"));
	// Each part's label is long and not plain ASCII, so the text runs to millions of characters written in pieces.
	constexpr int32 Parts = 3000;
	// Used both to fill the labels and to check them after the load, so the two cannot drift
	// apart.
	const auto LabelOf = [](int32 Index) { return FString::Printf(TEXT("Teil %d \u00fcber \u2014 "), Index) + FString::ChrN(400, TEXT('x')); };
	for (int32 Index = 0; Index < Parts; ++Index)
	{
		UTestObject* Part = NewObject<UTestObject>(Asset, FName(*FString::Printf(TEXT("Large%d"), Index)), RF_Transactional);
		Part->Label = LabelOf(Index);
		// Parts are saved only when reached, so each has to be listed in the asset's children.
		Asset->Children.Add(Part);
	}
	const FString Filename = Project.PackageFile(TEXT("/Game/Large"));
	ASSERT_TRUE(Save(Asset, Filename));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	// The filler alone is 3000 times 400, or 1,200,000 characters. Names, labels and property
	// syntax come on top, so the text must be longer than that.
	EXPECT_GT(Text.Len(), Parts * 400);
	// The closing lines are the last to be written, so finding them at the end shows that the tail
	// was not cut off.
	EXPECT_TRUE(Text.EndsWith(TEXT("\nEnd Object\nEnd Package\n"), ESearchCase::CaseSensitive));

	Unload(TEXT("/Game/Large"));
	UTestObject* Loaded = LoadObject<UTestObject>(nullptr, TEXT("/Game/Large.Large"));
	ASSERT_NE(Loaded, nullptr);
	// The two extra entries are Part and the asset itself, which MakeAsset put at the front.
	ASSERT_EQ(Loaded->Children.Num(), Parts + 2);
	for (int32 Index = 0; Index < Parts; ++Index)
	{
		const UTestObject* Part = Cast<UTestObject>(Loaded->Children[Index + 2]);
		ASSERT_NE(Part, nullptr) << Index;
		// Compared with letter case, as FString's plain equality would accept a label with changed
		// case.
		ASSERT_TRUE(Part->Label.Equals(LabelOf(Index), ESearchCase::CaseSensitive)) << Index;
	}
}

TEST(Package, EveryReferenceNamesItsObjectAsSpeltAtEachSave)
{
	FScopedTestProject Project;
	UTestObject* Asset = MakeAsset(TEXT("/Game/Spelling"));
	// Names that differ only in letter case are one name to lookups but are written as each object spells its own; a
	// trailing number is part of the name; nesting changes the separator after the asset.
	UTestObject* Upper = NewObject<UTestObject>(Asset, TEXT("Wheel_2"), RF_Transactional);
	// Nested inside the other wheel because the two names are equal to lookups and could not both
	// exist in one outer.
	UTestObject* Lower = NewObject<UTestObject>(Upper, TEXT("wheel_2"), RF_Transactional);
	// Without a number this is a different name from the two above, although its base text differs
	// from theirs only in case.
	UTestObject* Inner = NewObject<UTestObject>(Lower, TEXT("WHEEL"), RF_Transactional);
	Asset->Children.Append({Upper, Lower, Inner});
	Upper->Target = Lower;
	Lower->Target = Inner;
	Inner->Target = Upper;
	// Only one element differs from the default, so the file must name its index.
	Inner->Fixed[1] = 5;
	const FString Filename = Project.PackageFile(TEXT("/Game/Spelling"));
	// Saves to the same file each time and reads it back. EXPECT is used because a lambda that
	// returns a value cannot contain the fatal ASSERT macros.
	const auto SavedText = [&]() {
		FString Text;
		EXPECT_TRUE(Save(Asset, Filename));
		EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
		return Text;
	};
	// Builds the expected line from the object's path at the time of the call, so it follows a
	// rename.
	const auto Reference = [](const UObject* Object) { return FString(TEXT("Target=\"/Script/OrlixTests.TestObject'")) + Object->GetPathName() + TEXT("'\"\n"); };

	FString Text = SavedText();
	// The last entry has twelve spaces because every level of nesting adds three: the asset's
	// properties have 3, Wheel_2's 6, wheel_2's 9 and WHEEL's 12.
	for (const TCHAR* Expected : {TEXT("Target=\"/Script/OrlixTests.TestObject'/Game/Spelling.Spelling:Wheel_2.wheel_2'\"\n"),
			 TEXT("Target=\"/Script/OrlixTests.TestObject'/Game/Spelling.Spelling:Wheel_2.wheel_2.WHEEL'\"\n"),
			 TEXT("Target=\"/Script/OrlixTests.TestObject'/Game/Spelling.Spelling:Wheel_2'\"\n"), TEXT("Begin Object Class=/Script/OrlixTests.TestObject Name=\"wheel_2\" Flags=Transactional\n"),
			 TEXT("\n            Fixed(1)=5\n")})
	{
		EXPECT_TRUE(Text.Contains(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Expected);
	}

	// A later save names objects as they are named then.
	ASSERT_TRUE(Inner->Rename(TEXT("Hub"), Upper, REN_NonTransactional));
	// The second save overwrites the same file, after the object has changed both its name and its
	// outer.
	Text = SavedText();
	EXPECT_TRUE(Text.Contains(Reference(Inner), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Reference(Inner));
	// The new outer is Upper, so the lowercase wheel_2 step has gone from the path as well.
	EXPECT_TRUE(Text.Contains(TEXT("'/Game/Spelling.Spelling:Wheel_2.Hub'"), ESearchCase::CaseSensitive));
	// A path or spelling remembered from the first save would turn up here.
	EXPECT_FALSE(Text.Contains(TEXT("WHEEL'"), ESearchCase::CaseSensitive));
}

TEST(Package, CustomLinesAreSavedOneToALineTrimmedHoweverTheyAreLoggedInParts)
{
	FScopedTestProject Project;
	UPackage* Package = CreatePackage(TEXT("/Game/Lines"));
	UTestCustomLinesObject* Asset = NewObject<UTestCustomLinesObject>(Package, TEXT("Lines"), RF_Public | RF_Standalone);
	// A line split across parts, a break at a part's end, CR LF and a lone CR, empty and blank lines, a tab inside a
	// line, an empty part, a last line without a break.
	Asset->Parts = {TEXT("  fir"), TEXT("st li"), TEXT("ne \r\n\n \t \nsec"), TEXT(""), TEXT("ond\tline\r"), TEXT("\nthird\rfourth\n"), TEXT("  last  ")};
	const FString Filename = Project.PackageFile(TEXT("/Game/Lines"));
	FSavePackageArgs Args;
	Args.TopLevelFlags = RF_Standalone;
	ASSERT_TRUE(UPackage::SavePackage(Package, Asset, *Filename, Args));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
	// The first three parts join to "  first line ", which is trimmed. The blank lines after it
	// vanish. "sec", the empty part and "ond\tline" join with the inner tab kept, and the CR and
	// LF split between two parts add no line. The lone CR separates third from fourth, and the
	// last part becomes a line without any break of its own.
	const TCHAR* Expected = TEXT("Begin Object Class=/Script/OrlixTests.TestCustomLinesObject Name=\"Lines\" Flags=Public|Standalone\n"
		"   first line\n   second\tline\n   third\n   fourth\n   last\nEnd Object\nEnd Package\n");
	// The expected text starts at the object's header, so a surplus or missing line anywhere in
	// the object fails the check.
	EXPECT_TRUE(Text.EndsWith(Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
}

TEST(Package, OnlyObjectsTheAssetReachesAreSaved)
{
	FScopedTestProject Project;
	UTestObject* Asset = MakeAsset(TEXT("/Game/Reach"));
	// Being inside the asset is not enough to be saved: nothing refers to this object.
	NewObject<UTestObject>(Asset, TEXT("Orphan"));
	NewObject<UTestObject>(Asset, TEXT("Temporary"), RF_Transient);
	ASSERT_TRUE(Save(Asset, Project.PackageFile(TEXT("/Game/Reach"))));
	FString Text;
	FFileHelper::LoadFileToString(Text, *Project.PackageFile(TEXT("/Game/Reach")));
	// Also guards the two checks after it, which an empty text would pass.
	EXPECT_TRUE(Text.Contains(TEXT("Name=\"Part\"")));
	EXPECT_FALSE(Text.Contains(TEXT("Orphan")));
	EXPECT_FALSE(Text.Contains(TEXT("Temporary")));
}

TEST(Package, TheFlagsAndTheAssetOfASaveChooseWhatEndsInTheFile)
{
	FScopedTestProject Project;
	UPackage* Package = CreatePackage(TEXT("/Game/Kept"));
	UTestObject* Kept = NewObject<UTestObject>(Package, TEXT("Kept"), RF_Public | RF_Standalone);
	// Sits beside the asset without any flags, so only the asset's Target brings it into a save.
	UTestObject* Helper = NewObject<UTestObject>(Package, TEXT("Helper"));
	Kept->Children = {NewObject<UTestObject>(Kept, TEXT("Part"))};
	Kept->Target = Helper;
	NewObject<UTestObject>(Package, TEXT("Loose"), RF_Standalone);
	// Only the inner object has a flag. Saving it requires its unflagged outer too, as a path has
	// to lead to it.
	NewObject<UTestObject>(NewObject<UTestObject>(Package, TEXT("Stray")), TEXT("Marked"), RF_Public);
	// Would qualify for a standalone save by its flag, but being transient keeps it out in every
	// row.
	NewObject<UTestObject>(Package, TEXT("Ghost"), RF_Standalone | RF_Transient);
	UTestObject* Elsewhere = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Elsewhere")), TEXT("Elsewhere"), RF_Public | RF_Standalone);
	// This order, not the order in the file, decides how the expected strings below are spelt.
	const TCHAR* const Names[] = {TEXT("Kept"), TEXT("Part"), TEXT("Helper"), TEXT("Loose"), TEXT("Stray"), TEXT("Marked"), TEXT("Ghost")};

	struct FSaveCase
	{
		EObjectFlags Flags;
		UObject* Asset;
		/** The names of Names written to the file, in that order; nullptr when the save fails. */
		const char* Written;
		const char* Why;
	};
	// In the public row, Kept and Marked match the flag, Part and Helper are reached from Kept,
	// and Stray comes along as the outer of Marked. Loose is standalone but not public, so it
	// stays out.
	const FSaveCase Cases[] = {
		{RF_NoFlags, Kept, "Kept Part Helper", "without flags, the asset and what it references alone"},
		{RF_NoFlags, FindObject<UObject>(Package, TEXT("Loose")), "Loose", "without flags, whichever asset is named, even one nothing else reaches"},
		{RF_Standalone, Kept, "Kept Part Helper Loose", "the editor's save: every standalone object, the asset reaching it or not"},
		{RF_Public, Kept, "Kept Part Helper Stray Marked", "an object with the flags at any depth, and its outers with it"},
		{RF_Standalone, Helper, nullptr, "an asset without the flags would be left out of its own file"},
		{RF_NoFlags, Elsewhere, nullptr, "an asset of another package"},
	};
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FSaveCase& Case = Cases[Index];
		SCOPED_TRACE(Case.Why);
		struct FErrors final : FOutputDevice
		{
			TArray<FString> Lines;
			// Collects each message as a separate entry, so the number of errors can be checked.
			void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override { Lines.Add(V); }
		} Errors;
		FSavePackageArgs Args;
		Args.TopLevelFlags = Case.Flags;
		Args.Error = &Errors;
		// One file per case: in a shared file, an earlier save would hide whether a refused one
		// wrote anything.
		const FString Filename = Project.PackageFile(*FString::Printf(TEXT("/Game/Saves/Case%d"), Index));
		const bool bSaved = UPackage::SavePackage(Package, Case.Asset, *Filename, Args);
		ASSERT_EQ(bSaved, Case.Written != nullptr);
		if (!bSaved)
		{
			EXPECT_EQ(Errors.Lines.Num(), 1);
			EXPECT_FALSE(IFileManager::Get().FileExists(*Filename)) << "a refused save writes nothing";
			continue;
		}
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Filename));
		TArray<FString> Written;
		for (const TCHAR* Name : Names)
		{
			// Matches the whole header of the object, because a bare name could also occur inside
			// a reference.
			if (Text.Contains(FString::Printf(TEXT("Begin Object Class=/Script/OrlixTests.TestObject Name=\"%s\""), Name), ESearchCase::CaseSensitive))
			{
				Written.Add(Name);
			}
		}
		EXPECT_EQ(TCHAR_TO_UTF8(*FString::Join(Written, TEXT(" "))), std::string(Case.Written));
	}

	// What the editor's save writes loads back whole.
	FSavePackageArgs Args;
	Args.TopLevelFlags = RF_Standalone;
	// The saves above went to other file names. This one goes where the package's own path leads,
	// so that it can be loaded.
	ASSERT_TRUE(UPackage::SavePackage(Package, Kept, *Project.PackageFile(TEXT("/Game/Kept")), Args));
	Unload(TEXT("/Game/Kept"));
	const UTestObject* Loaded = LoadObject<UTestObject>(nullptr, TEXT("/Game/Kept.Kept"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Loaded->Children.Num(), 1);
	EXPECT_EQ(Loaded->Children[0]->GetOuter(), Loaded);
	ASSERT_NE(Loaded->Target.Get(), nullptr);
	EXPECT_TRUE(Loaded->Target->GetName().Equals(TEXT("Helper"), ESearchCase::CaseSensitive));
	// Nothing refers to Loose; its standalone flag alone put it in the file.
	EXPECT_NE(FindObject<UTestObject>(Loaded->GetOutermost(), TEXT("Loose")), nullptr);
	EXPECT_EQ(FindObject<UTestObject>(Loaded->GetOutermost(), TEXT("Stray")), nullptr);
}

TEST(Package, AFileThatDoesNotParseLoadsAsNothingWithALogLine)
{
	FScopedTestProject Project;
	struct FBrokenCase
	{
		const TCHAR* Text;
		const TCHAR* Reason;
	};
	// Each text breaks one rule. The last row gives just the start of its message, without the
	// class name, so the reasons are looked for as parts of the logged line.
	const FBrokenCase Cases[] = {
		{TEXT(""), TEXT("empty file")},
		{TEXT("garbage"), TEXT("the file does not start with a Begin Package line")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=1\nBegin Object Class=/Script/OrlixTests.TestObject Name=\"Broken\"\nEnd Package\n"),
			TEXT("End Package inside an object")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=1\nBegin Object Class=/Script/Nowhere.Nothing Name=\"Broken\"\nEnd Object\nEnd Package\n"),
			TEXT("unknown or abstract class '/Script/Nowhere.Nothing'")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=1\nBegin Object Class=/Script/OrlixTests.TestObject Name=\"../Evil\"\nEnd Object\nEnd Package\n"),
			TEXT("invalid object name '../Evil'")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=1\nCount=3\nEnd Package\n"), TEXT("a property line outside any object")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=2\nEnd Package\n"), TEXT("unknown package text version")},
		{TEXT("Begin Package Name=\"/Game/Broken\" Version=1\nBegin Object Class=/Script/CoreUObject.Object Name=\"Broken\"\nEnd Object\nEnd Package\n"),
			TEXT("unknown or abstract class")},
	};
	for (const FBrokenCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Every case reuses the same file and path. That works only because a failed load leaves
		// no package behind, which the last check of the loop confirms; otherwise the next case
		// would meet the old one.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Project.PackageFile(TEXT("/Game/Broken"))));
		// Made anew for each case, so only the messages of this load are counted.
		FLogCapture Log;
		EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/Broken.Broken")), nullptr);
		EXPECT_EQ(Log.Count(ELogVerbosity::Error, FString(TEXT("Failed to load package /Game/Broken: ")) + Case.Reason), 1);
		EXPECT_EQ(FindPackage(nullptr, TEXT("/Game/Broken")), nullptr) << "nothing is left in memory";
	}
}

TEST(Package, AReferenceLeadsThroughAChainOfRedirectorsToTheAsset)
{
	FScopedTestProject Project;
	// Writes the file by hand as text, so no redirector object exists in memory and each step of
	// the chain has to be loaded from disk.
	const auto WriteRedirector = [&Project](const TCHAR* Name, const TCHAR* Destination) {
		const FString Package = FString(TEXT("/Game/Chain/")) + Name;
		const FString Text = FString::Printf(TEXT("Begin Package Name=\"%s\" Version=1\n")
											 TEXT("   Asset Name=\"%s\" Class=/Script/CoreUObject.ObjectRedirector\n")
											 TEXT("Begin Object Class=/Script/CoreUObject.ObjectRedirector Name=\"%s\" Flags=Public|Standalone\n")
											 TEXT("   DestinationObject=\"%s\"\n")
											 TEXT("End Object\n")
											 TEXT("End Package\n"),
			*Package, Name, Name, Destination);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Project.PackageFile(Package)));
	};
	UTestObject* Asset = MakeAsset(TEXT("/Game/Chain/A3"));
	ASSERT_TRUE(Save(Asset, Project.PackageFile(TEXT("/Game/Chain/A3"))));
	// Each redirector names the asset at the path it had when that rename was made, as renames one after another leave them.
	WriteRedirector(TEXT("A2"), TEXT("/Script/OrlixTests.TestObject'/Game/Chain/A3.A3'"));
	// A1 leads to A2, which leads to A3, so reaching the asset from A1 takes two steps.
	WriteRedirector(TEXT("A1"), TEXT("/Script/OrlixTests.TestObject'/Game/Chain/A2.A2'"));
	// These two point at each other and give a chain that never reaches an asset.
	WriteRedirector(TEXT("Loop1"), TEXT("/Script/OrlixTests.TestObject'/Game/Chain/Loop2.Loop2'"));
	WriteRedirector(TEXT("Loop2"), TEXT("/Script/OrlixTests.TestObject'/Game/Chain/Loop1.Loop1'"));
	UTestObject* User = MakeAsset(TEXT("/Game/Chain/User"));
	ASSERT_TRUE(Save(User, Project.PackageFile(TEXT("/Game/Chain/User"))));
	FString UserText;
	ASSERT_TRUE(FFileHelper::LoadFileToString(UserText, *Project.PackageFile(TEXT("/Game/Chain/User"))));
	// The reference is inserted into the saved text because there is no object A1 in memory to
	// point to. Only the asset has a Count line, so the new line lands once, among the asset's own
	// properties.
	UserText.ReplaceInline(TEXT("   Count=42\n"), TEXT("   Count=42\n   Target=\"/Script/OrlixTests.TestObject'/Game/Chain/A1.A1'\"\n"), ESearchCase::CaseSensitive);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(UserText, *Project.PackageFile(TEXT("/Game/Chain/User"))));
	// Both packages have to go: User so that its edited file is read, and A3 so that the chain has
	// to load its last link too.
	Unload(TEXT("/Game/Chain/A3"));
	Unload(TEXT("/Game/Chain/User"));

	const UTestObject* Loaded = LoadObject<UTestObject>(nullptr, TEXT("/Game/Chain/User.User"));
	ASSERT_NE(Loaded, nullptr);
	ASSERT_NE(Loaded->Target.Get(), nullptr) << "a reference saved before two renames";
	// The reference must hold the asset itself, under its present path, and not one of the
	// redirectors on the way.
	EXPECT_EQ(Loaded->Target->GetPathName(), TEXT("/Game/Chain/A3.A3"));
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/Chain/A1.A1")), Loaded->Target.Get()) << "a load of the first old path";
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/Chain/Loop1.Loop1"), nullptr, LOAD_NoWarn), nullptr) << "a circle of redirectors leads nowhere";
}

TEST(Package, AFailedLoadWarnsUnlessTheCallerAsksForQuiet)
{
	FScopedTestProject Project;
	struct FLoadCase
	{
		const TCHAR* Path;
		uint32 LoadFlags;
		// Null means that no warning at all may be logged.
		const TCHAR* ExpectedWarning;
		const char* Why;
	};
	// The second row expects just the beginning of the message, so it does not depend on how the
	// path of the main asset is spelt there.
	const FLoadCase Cases[] = {
		{TEXT("/Game/Missing/Box.Box"), LOAD_None, TEXT("Failed to find object 'TestObject /Game/Missing/Box.Box'"), "no file for the package"},
		{TEXT("/Game/Missing/Box"), LOAD_None, TEXT("Failed to find object 'TestObject "), "a package name, standing for its main asset"},
		{TEXT("/Game/Missing/Box.Box"), LOAD_NoWarn, nullptr, "no warning asked"},
		{TEXT("/Game/Missing/Box.Box"), LOAD_Quiet, nullptr, "quiet asked"},
		{TEXT("/Game/Missing/Box.Box"), LOAD_NoWarn | LOAD_Quiet, nullptr, "both"},
	};
	for (const FLoadCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FLogCapture Log;
		EXPECT_EQ(LoadObject<UTestObject>(nullptr, Case.Path, nullptr, Case.LoadFlags), nullptr);
		// Counts all warnings, whatever their text, so an extra one beside the expected message
		// fails as well.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), Case.ExpectedWarning ? 1 : 0);
		if (Case.ExpectedWarning)
		{
			EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.ExpectedWarning), 1);
		}
	}

	FLogCapture Log;
	EXPECT_EQ(LoadClass<UObject>(nullptr, TEXT("/Script/CoreUObject.NoSuchClass")), nullptr);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Failed to find object 'Class /Script/CoreUObject.NoSuchClass'")), 1);

	ASSERT_TRUE(Save(MakeAsset(TEXT("/Game/Things/Found")), Project.PackageFile(TEXT("/Game/Things/Found"))));
	Unload(TEXT("/Game/Things/Found"));
	// Started after the save and the unload, so it hears nothing but the load.
	FLogCapture Quiet;
	EXPECT_NE(LoadObject<UTestObject>(nullptr, TEXT("/Game/Things/Found.Found")), nullptr);
	EXPECT_EQ(Quiet.Count(ELogVerbosity::Warning), 0) << "a load that finds its object says nothing";
}

TEST(Package, APackagePathStandsForItsMainAssetNeverForThePackage)
{
	FScopedTestProject Project;
	MakeAsset(TEXT("/Game/Main/Fresh"));
	// Saved but not unloaded, so the object in memory and the file exist side by side.
	ASSERT_TRUE(Save(MakeAsset(TEXT("/Game/Main/Kept")), Project.PackageFile(TEXT("/Game/Main/Kept"))));
	ASSERT_TRUE(Save(MakeAsset(TEXT("/Game/Main/Filed")), Project.PackageFile(TEXT("/Game/Main/Filed"))));
	// Leaves the file as the only source for this asset.
	Unload(TEXT("/Game/Main/Filed"));
	// The package is Odd and its object is Other, so the package name leads to no main asset.
	NewObject<UTestObject>(CreatePackage(TEXT("/Game/Main/Odd")), TEXT("Other"), RF_Public | RF_Standalone);

	struct FPathCase
	{
		const char* Reason;
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	const FPathCase Cases[] = {
		{"an asset made in this session", TEXT("/Game/Main/Fresh"), TEXT("/Game/Main/Fresh.Fresh")},
		{"a saved asset still loaded", TEXT("/Game/Main/Kept"), TEXT("/Game/Main/Kept.Kept")},
		{"an asset only on disk", TEXT("/Game/Main/Filed"), TEXT("/Game/Main/Filed.Filed")},
		{"a package whose asset has another name", TEXT("/Game/Main/Odd"), TEXT("")},
	};
	for (const FPathCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// UObject as the class would accept a package too, so the class filter cannot be what
		// keeps the package from being returned.
		const UObject* Loaded = StaticLoadObject(UObject::StaticClass(), nullptr, Case.Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
		// A null result becomes an empty path, which is what the row without a main asset expects.
		EXPECT_EQ(Loaded ? Loaded->GetPathName() : FString(), Case.Expected);
		// A second load by the same name must return the same object, also for the asset that the
		// line above has just read from disk.
		EXPECT_EQ(LoadObject<UTestObject>(nullptr, Case.Path, nullptr, LOAD_NoWarn | LOAD_Quiet), Loaded);
	}
	EXPECT_NE(FindObject<UPackage>(nullptr, TEXT("/Game/Main/Odd")), nullptr) << "a find of the name still finds the package";
}

TEST(Package, UnknownPropertiesAndBadValuesAreSkippedWithWarnings)
{
	FScopedTestProject Project;
	// The numbers in the expected warnings are lines of this text: the package header is 1, the
	// object header 2, Vanished 3 and Count 4.
	const TCHAR* Text = TEXT("Begin Package Name=\"/Game/Odd\" Version=1\n"
							 "Begin Object Class=/Script/OrlixTests.TestObject Name=\"Odd\" Flags=Public|Standalone\n"
							 "   Vanished=1\n"
							 "   Count=many\n"
							 "   Ratio=2.5\n"
							 "End Object\n"
							 "End Package\n");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Project.PackageFile(TEXT("/Game/Odd"))));
	FLogCapture Log;
	UTestObject* Odd = LoadObject<UTestObject>(nullptr, TEXT("/Game/Odd.Odd"));
	ASSERT_NE(Odd, nullptr);
	// Ratio follows the two bad lines, so its value shows that reading went on after them.
	EXPECT_EQ(Odd->Ratio, 2.5f);
	// The word "many" is no number, so Count keeps the value the object was created with.
	EXPECT_EQ(Odd->Count, 7);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("(3): TestObject has no property 'Vanished'")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("(4): invalid value for Odd.Count")), 1);
}

TEST(Package, NamesOutsideAMountedFolderNeverMapToFiles)
{
	FScopedTestProject Project;
	struct FNameCase
	{
		const TCHAR* Name;
		// Whether the name is accepted when read-only roots are not allowed.
		bool bValid;
		// Whether it is accepted once read-only roots, such as the engine's content and native
		// packages, are allowed too.
		bool bValidWithReadOnly;
		const char* Why;
	};
	const FNameCase Cases[] = {
		{TEXT("/Game/Folder/Asset"), true, true, "a project package"},
		{TEXT("/Game/../Secrets"), false, false, "climbing out of the mount point"},
		{TEXT("/Game/Folder/../../x"), false, false, "climbing out deeper"},
		{TEXT("/Nowhere/Asset"), false, false, "an unknown mount point"},
		{TEXT("Game/Asset"), false, false, "not a rooted name"},
		{TEXT("/Game/Has Space"), false, false, "a character packages may not hold"},
		{TEXT("/Game//Double"), false, false, "an empty folder name"},
		{TEXT("/Game/Trailing/"), false, false, "a folder, not a package"},
		{TEXT("/Engine/EngineMaterials/DefaultMaterial"), false, true, "the engine's content is read-only"},
		{TEXT("/Script/Engine"), false, true, "native packages have no file"},
		{TEXT(""), false, false, "empty"},
	};
	for (const FNameCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(FPackageName::IsValidLongPackageName(Case.Name), Case.bValid);
		EXPECT_EQ(FPackageName::IsValidLongPackageName(Case.Name, true), Case.bValidWithReadOnly);
		FString Filename;
		const bool bMaps = FPackageName::TryConvertLongPackageNameToFilename(Case.Name, Filename, TEXT(".uasset"));
		// Being acceptable for reading is not enough to have a file: /Script/Engine is a valid
		// name there, but its root has no files and it must not map.
		EXPECT_EQ(bMaps, Case.bValidWithReadOnly && !FPackageName::IsFilelessRoot(Case.Name));
		if (bMaps)
		{
			// Of the names that map, the writable ones belong to the project's content folder and
			// the read-only ones to the engine's.
			EXPECT_TRUE(Filename.StartsWith(Case.bValid ? FPaths::ProjectContentDir() : FPaths::EngineContentDir()));
		}
		// As an object path, with the reason named when it is refused.
		const FString ObjectPath = FString(Case.Name) + TEXT(".Asset");
		FText Reason;
		EXPECT_EQ(FPackageName::IsValidObjectPath(ObjectPath, &Reason), Case.bValidWithReadOnly);
		// The reason quotes the path exactly when it is refused; for an accepted path it must not
		// mention it.
		EXPECT_EQ(Reason.ToString().Contains(ObjectPath, ESearchCase::CaseSensitive), !Case.bValidWithReadOnly);
		EXPECT_EQ(FPackageName::IsValidObjectPath(Case.Name, &Reason), false) << "a package name alone names no object";
		// A name refused even for reading never loads anything.
		FLogCapture Log;
		if (!Case.bValidWithReadOnly)
		{
			EXPECT_EQ(LoadPackage(nullptr, Case.Name, LOAD_None), nullptr);
		}
	}
	FString Package;
	// The opposite direction: the content folder turns back into /Game and the extension is
	// dropped.
	EXPECT_TRUE(FPackageName::TryConvertFilenameToLongPackageName(Project.GetContentDir() + TEXT("A/B.uasset"), Package));
	EXPECT_EQ(Package, TEXT("/Game/A/B"));
	// A file outside every mounted folder has no package name.
	EXPECT_FALSE(FPackageName::TryConvertFilenameToLongPackageName(TEXT("/etc/passwd"), Package));
}

TEST(Package, AFailedSaveReportsItAndKeepsThePackageDirty)
{
	FScopedTestProject Project;
	UTestObject* Asset = MakeAsset(TEXT("/Game/Locked/Asset"));
	// MakeAsset leaves the package clean, so it is marked first. Otherwise the final check could
	// not tell a kept mark from a missing one.
	Asset->MarkPackageDirty();
	// A folder where the file should go: the file cannot replace it (permissions would not stop root).
	IFileManager::Get().MakeDirectory(*Project.PackageFile(TEXT("/Game/Locked/Asset")), true);
	struct FErrors final : FOutputDevice
	{
		TArray<FString> Lines;
		void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override { Lines.Add(V); }
	} Errors;
	FSavePackageArgs Args;
	Args.Error = &Errors;
	FLogCapture Log;
	EXPECT_FALSE(UPackage::SavePackage(Asset->GetOutermost(), Asset, *Project.PackageFile(TEXT("/Game/Locked/Asset")), Args));
	// The failure is reported to the caller's device once, not repeated at several levels.
	ASSERT_EQ(Errors.Lines.Num(), 1);
	EXPECT_TRUE(Errors.Lines[0].Contains(TEXT("cannot write")));
	EXPECT_TRUE(Asset->GetOutermost()->IsDirty());
}

TEST(Package, ModifyMarksThePackageDirtyButNotNativeOnes)
{
	UTestObject* Asset = MakeAsset(TEXT("/Temp/DirtyTest"));
	// Creating objects and setting their members directly does not mark the package; only the
	// Modify call below does.
	EXPECT_FALSE(Asset->GetOutermost()->IsDirty());
	Asset->Modify();
	EXPECT_TRUE(Asset->GetOutermost()->IsDirty());
	// A class default object lives in the native package of its class, which gives Modify a
	// package that it must leave unmarked.
	UObject* Default = UTestObject::StaticClass()->GetDefaultObject();
	Default->Modify();
	EXPECT_FALSE(Default->GetOutermost()->IsDirty()) << "native script packages are never dirty";
}
