#include "AssetTools/OrlixAINewAssetLocation.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	using EVerdict = OrlixAINewAssetLocation::EVerdict;

	struct FLocationCase
	{
		const TCHAR* Folder;
		const TCHAR* Name;
		EVerdict Expected;
		const char* Why;
	};
}

TEST(NewAssetLocationTest, OnlyCleanGameFoldersAndObjectNamesMakeANewPackage)
{
	FScopedTestProject Project;
	const FLocationCase Cases[] = {
		{TEXT("/Game"), TEXT("BP_A"), EVerdict::Ok, "the content root itself"},
		{TEXT("/game/UI/"), TEXT("WBP_Menu"), EVerdict::Ok, "any letter case, one trailing slash"},
		{TEXT("/Game/v1..2"), TEXT("M_A"), EVerdict::OutOfScope, "no package name holds a dot"},
		{TEXT("/Game/../Engine"), TEXT("M_A"), EVerdict::OutOfScope, "climbs out of the content folder"},
		{TEXT("/Game/UI/.."), TEXT("M_A"), EVerdict::OutOfScope, "ends in a climb"},
		{TEXT("/Game/./UI"), TEXT("M_A"), EVerdict::OutOfScope, "a dot segment"},
		{TEXT("/Game//UI"), TEXT("M_A"), EVerdict::OutOfScope, "an empty segment"},
		{TEXT("/Game/UI//"), TEXT("M_A"), EVerdict::OutOfScope, "only one trailing slash is forgiven"},
		{TEXT("/Game\\UI"), TEXT("M_A"), EVerdict::OutOfScope, "a backslash"},
		{TEXT("/Game/My Folder"), TEXT("M_A"), EVerdict::OutOfScope, "a blank no package name may hold"},
		{TEXT("/GameData"), TEXT("M_A"), EVerdict::OutOfScope, "only a whole /Game segment counts"},
		{TEXT("/Engine/UI"), TEXT("M_A"), EVerdict::OutOfScope, "another root"},
		{TEXT("/Game/UI"), TEXT(""), EVerdict::InvalidName, "an empty name"},
		{TEXT("/Game/UI"), TEXT(".."), EVerdict::InvalidName, "a climb as name"},
		{TEXT("/Game/UI"), TEXT("Sub/M_A"), EVerdict::InvalidName, "a slash would add a folder"},
		{TEXT("/Game/UI"), TEXT("M.A"), EVerdict::InvalidName, "a dot splits object paths"},
		{TEXT("/Game/UI"), TEXT("My Menu"), EVerdict::InvalidName, "a blank"},
		{TEXT("/Game/UI"), TEXT("M*A"), EVerdict::InvalidName, "a character only package names forbid"},
		{TEXT("/Engine/UI"), TEXT(""), EVerdict::OutOfScope, "the folder is looked at first"},
	};
	for (const FLocationCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(OrlixAINewAssetLocation::Check(Case.Folder, Case.Name), Case.Expected);
	}
	EXPECT_EQ(OrlixAINewAssetLocation::MakePackageName(TEXT("/Game/UI/"), TEXT("WBP_Menu")), FString(TEXT("/Game/UI/WBP_Menu")));
	EXPECT_EQ(OrlixAINewAssetLocation::MakePackageName(TEXT("/Game"), TEXT("BP_A")), FString(TEXT("/Game/BP_A")));
}
