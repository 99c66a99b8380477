/*
 * Walks a table of engine enumerators and compares the display text, hidden flag and numeric value
 * that reflection reports with the expected ones. Enums are found by path and enumerators by name,
 * and the index found then serves the three checks.
 */
#include "EditorModules.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include <gtest/gtest.h>

#include <string>

// What the editor shows for an engine enumerator (a Switch on Enum's pins, a material pin's default, the valid names a
// tool lists): its display name where it has one, else its name in words; hidden ones are offered nowhere.
TEST(EnumeratorDisplayNameTest, AnEnumeratorShowsItsDisplayNameElseItsNameInWordsAndKeepsItsValue)
{
	LoadEditorModules();
	const struct
	{
		const TCHAR* Enum;
		const TCHAR* Enumerator;
		// The comparison is exact, including the trailing space in "Roughness ". An enumerator
		// without a display name is split into words with its prefix kept, so
		// ECC_GameTraceChannel1 gives "ECC Game Trace Channel 1".
		const char* Shown;
		bool bHidden;
		int64 Value;
	} Cases[] = {
		{TEXT("/Script/Engine.ECollisionChannel"), TEXT("ECC_WorldStatic"), "WorldStatic", false, 0},
		{TEXT("/Script/Engine.ECollisionChannel"), TEXT("ECC_GameTraceChannel1"), "ECC Game Trace Channel 1", true, 14},
		{TEXT("/Script/Engine.ECollisionEnabled"), TEXT("QueryAndPhysics"), "Collision Enabled (Query and Physics)", false, 3},
		{TEXT("/Script/Engine.EAttachmentRule"), TEXT("KeepRelative"), "Keep Relative", false, 0},
		{TEXT("/Script/Engine.ESpawnActorCollisionHandlingMethod"), TEXT("AdjustIfPossibleButDontSpawnIfColliding"),
			"Try To Adjust Location, Don't Spawn If Still Colliding", false, 3},
		{TEXT("/Script/Engine.EMaterialShadingModel"), TEXT("MSM_Strata"), "Substrate", true, 12},
		{TEXT("/Script/Engine.EMaterialProperty"), TEXT("MP_Roughness"), "Roughness ", false, 8},
		{TEXT("/Script/SlateCore.EOrientation"), TEXT("Orient_Vertical"), "Vertical", false, 1},
		{TEXT("/Script/SlateCore.ETextOverflowPolicy"), TEXT("MiddleEllipsis"), "Middle Ellipsis", false, 3},
		{TEXT("/Script/Engine.EHLODBatchingPolicy"), TEXT("Instancing"), "Instancing", false, 2},
		{TEXT("/Script/CoreUObject.ELifetimeCondition"), TEXT("COND_Max"), "COND Max", true, 17},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %s"), Case.Enum, Case.Enumerator)));
		const UEnum* Enum = FindObject<UEnum>(nullptr, Case.Enum);
		ASSERT_NE(Enum, nullptr);
		// The index is a position in the enum's list, not the enumerator's value, so the value is
		// checked separately below.
		const int32 Index = Enum->GetIndexByName(FName(Case.Enumerator));
		ASSERT_NE(Index, INDEX_NONE);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Enum->GetDisplayNameTextByIndex(Index).ToString())), Case.Shown);
		EXPECT_EQ(Enum->HasMetaData(TEXT("Hidden"), Index), Case.bHidden);
		EXPECT_EQ(Enum->GetValueByIndex(Index), Case.Value);
	}
	// COND_Max has value 17, so 18 entries leave no room for an extra maximum entry after it. The
	// table's last row has already asserted that this enum is found.
	EXPECT_EQ(FindObject<UEnum>(nullptr, TEXT("/Script/CoreUObject.ELifetimeCondition"))->NumEnums(), 18) << "its own COND_Max is its last entry";
}
