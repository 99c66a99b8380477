/*
 * Checks which assets a search lists, in what order and with which counts, and which packages a
 * reference walk reaches. Tests of results first write package files and have the registry scan
 * them, then post the request bodies of a case table one by one. Names are compared as one joined
 * string, so order counts as much as content. Small hand-written sets pin the filters and the
 * walk, while generated sets of 205 and ten thousand assets pin the limits. One test also calls
 * the module's QueryAssets directly, without the server.
 */
#include "AssetToolsTestFrame.h"
#include "StringPrinters.h"

// search_assets and get_references through the real tool server, over package files of a test project
// (and of two further mounted roots) read by the asset registry's scan.
using namespace AssetToolsTestFrame;

namespace
{
	// The rows differ in just what the filters look at. BP_Gate sits in a sibling folder whose
	// name begins like /Game/Blueprints, BP_Mover's parent only contains the word Actor,
	// BP_Lever's parent is a quoted path to the class of BP_Door, and /GameX begins with /Game
	// where /Gadgets does not. A new row changes the expected names and totals of the cases that
	// it matches.
	const TArray<FTestPackage> SearchPackages = {
		{TEXT("/Game/Blueprints/BP_Door"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Actor")},
		{TEXT("/Game/Blueprints/BP_Guard"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Pawn")},
		{TEXT("/Game/Blueprints/BP_Mover"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.ActorComponent")},
		{TEXT("/Game/Blueprints/Sub/BP_Lever"), TEXT("/Script/Engine.Blueprint"), TEXT("BlueprintGeneratedClass'/Game/Blueprints/BP_Door.BP_Door_C'")},
		{TEXT("/Game/BlueprintsOld/BP_Gate"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Actor")},
		{TEXT("/Game/UI/WBP_Menu"), TEXT("/Script/UMGEditor.WidgetBlueprint"), TEXT("/Script/UMG.UserWidget")},
		{TEXT("/Game/Anim/ABP_Hero"), TEXT("/Script/Engine.AnimBlueprint"), TEXT("/Script/Engine.AnimInstance")},
		{TEXT("/Game/Materials/MI_Door"), TEXT("/Script/Engine.MaterialInstanceConstant")},
		{TEXT("/Game/FX/PS_Smoke"), TEXT("/Script/Engine.ParticleSystem")},
		{TEXT("/Game/Textures/T_Door"), TEXT("/Script/Engine.Texture2D")},
		{TEXT("/Gadgets/BP_Gadget"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Actor")},
		{TEXT("/GameX/BP_Extra"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Actor")},
	};
}

TEST_F(AssetToolsTest, SearchFiltersByClassNameFolderAndParentClass)
{
	WritePackages(SearchPackages);
	struct FCase
	{
		const char* Reason;
		const char* Body;
		const TCHAR* Names;
		int32 Total;
	};
	// Expected names stand in the order of the reply, sorted by asset name whatever the folder.
	// How the combined row narrows down: '/Game/B' leaves BP_Door, BP_Gate, BP_Guard, BP_Lever and
	// BP_Mover, the fragment 'o' leaves BP_Door and BP_Mover, and both their parents, Actor and
	// ActorComponent, contain 'Actor'. BP_Extra of /GameX is expected in the class filter row
	// only.
	const FCase Cases[] = {
		{"everything under /Game by name; other roots left out", "{}",
			TEXT("ABP_Hero,BP_Door,BP_Gate,BP_Guard,BP_Lever,BP_Mover,MI_Door,PS_Smoke,T_Door,WBP_Menu"), 10},
		{"a class filter takes subclasses, case ignored; a '/GameX' root passes the '/Game' prefix, a plug-in root does not",
			R"({"class_filter":"bLuEpRiNt"})", TEXT("ABP_Hero,BP_Door,BP_Extra,BP_Gate,BP_Guard,BP_Lever,BP_Mover,WBP_Menu"), 8},
		{"the alias of material instances", R"({"class_filter":"materialinstance"})", TEXT("MI_Door"), 1},
		{"a row the suggestion does not name", R"({"class_filter":"ParticleSystem"})", TEXT("PS_Smoke"), 1},
		{"name fragment, case ignored", R"({"query":"DOOR"})", TEXT("BP_Door,MI_Door,T_Door"), 3},
		{"a folder prefix is plain text: sibling folders and subfolders pass", R"({"path":"/game/blueprints"})",
			TEXT("BP_Door,BP_Gate,BP_Guard,BP_Lever,BP_Mover"), 5},
		{"a trailing '/' drops the folder's own assets", R"({"path":"/Game/Blueprints/"})", TEXT("BP_Lever"), 1},
		{"parent class is a substring of the short name; untagged assets drop", R"({"parent_class":"actor"})",
			TEXT("BP_Door,BP_Gate,BP_Mover"), 3},
		{"a generated-class parent is named without its quote", R"({"parent_class":"BP_Door_C"})", TEXT("BP_Lever"), 1},
		{"filters combine", R"({"class_filter":"Blueprint","query":"o","parent_class":"Actor","path":"/Game/B"})", TEXT("BP_Door,BP_Mover"), 2},
		{"nothing matches", R"({"query":"XxNeverMatchesxX"})", TEXT(""), 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Data = this->Data("search_assets", Case.Body);
		EXPECT_EQ(JoinField(*Data, TEXT("assets"), TEXT("asset_name")), Case.Names);
		EXPECT_EQ(Data->GetNumberField(TEXT("total")), Case.Total);
		EXPECT_EQ(Data->GetNumberField(TEXT("count")), Case.Total);
		EXPECT_FALSE(Data->HasField(TEXT("truncated"))) << "absent, not false, when nothing is cut";
	}

	const TSharedPtr<FJsonObject> Door = this->Data("search_assets", R"({"query":"BP_Door"})");
	const TArray<TSharedPtr<FJsonValue>> Assets = Door->GetArrayField(TEXT("assets"));
	ASSERT_EQ(Assets.Num(), 1);
	FString Text;
	FJsonSerializer::Serialize(Assets[0]->AsObject().ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	// The whole object is compared as text, which pins the order of the fields and the short
	// forms: '/Script/Engine.Blueprint' comes back as 'Blueprint' and '/Script/Engine.Actor' as
	// 'Actor'.
	EXPECT_EQ(Text, TEXT(R"({"asset_path":"/Game/Blueprints/BP_Door.BP_Door","asset_name":"BP_Door","asset_type":"Blueprint",)"
						 R"("package_path":"/Game/Blueprints","parent_class":"Actor"})"));
	EXPECT_FALSE(this->Data("search_assets", R"({"query":"T_Door"})")->GetArrayField(TEXT("assets"))[0]->AsObject()->HasField(TEXT("parent_class")));
}

TEST_F(AssetToolsTest, SearchLimitIsTruncatedThenClampedAndTheCutIsFlagged)
{
	TArray<FTestPackage> Packages;
	TArray<FString> Names;
	// No underscore before the digits: a name's trailing "_<number>" is its number, which sorts after its text.
	for (int32 Index = 0; Index < 205; ++Index)
	{
		// Folders rotate over F0 to F4, so path order and name order differ: by path DT005 would
		// follow DT000, by name DT001 does. The check for 'DT000,DT001' below therefore proves a
		// sort by name.
		Names.Add(FString::Printf(TEXT("/Game/Filler/F%d/DT%03d"), Index % 5, Index));
	}
	for (const FString& Name : Names)
	{
		// The package row keeps a bare pointer into the string, so Names must stay alive and
		// unchanged until WritePackages has returned.
		Packages.Add({*Name, TEXT("/Script/Engine.DataTable")});
	}
	WritePackages(Packages);
	struct FCase
	{
		const char* Limit;
		int32 Count;
	};
	// The fraction goes first, then the range applies: 2.7 becomes 2, while -2.7 becomes -2 and,
	// like 0, falls back to 50. Values above 200 are cut to 200. 1e300 fits no int32, so it has to
	// be bounded before any conversion to one; a number sent as a JSON string counts as that
	// number.
	const FCase Cases[] = {{"0", 50}, {"-3", 50}, {"1000", 200}, {"2.7", 2}, {"-2.7", 50}, {"1e300", 200}, {"-1e300", 50}, {"\"7\"", 7}, {"205", 200}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Limit);
		const TSharedPtr<FJsonObject> Data = this->Data("search_assets", std::string(R"({"limit":)") + Case.Limit + "}");
		EXPECT_EQ(Data->GetNumberField(TEXT("count")), Case.Count);
		// The limit shortens the list but not the total, and since even the highest limit lists
		// 200 of 205, the flag is expected in every case.
		EXPECT_EQ(Data->GetNumberField(TEXT("total")), 205);
		EXPECT_TRUE(Data->GetBoolField(TEXT("truncated")));
		EXPECT_TRUE(JoinField(*Data, TEXT("assets"), TEXT("asset_name")).StartsWith(TEXT("DT000,DT001")));
	}

	TArray<FAssetData> Found;
	FOrlixAIModule::QueryAssets(FString(), FString(), 0, Found);
	EXPECT_TRUE(Found.IsEmpty()) << "a maximum of 0";
	// 'dt20' matches DT200 to DT204, five assets, of which the maximum keeps the first three.
	FOrlixAIModule::QueryAssets(TEXT("dt20"), TEXT("DataTable"), 3, Found);
	EXPECT_EQ(Found.Num(), 3);
	EXPECT_EQ(Found[0].AssetName, FName(TEXT("DT200")));
	// Found still holds three assets from the call before, so this also shows that old results are
	// cleared. The tool answers the same filter with INVALID_CLASS_FILTER instead.
	FOrlixAIModule::QueryAssets(FString(), TEXT("NotARealClassXyz"), 50, Found);
	EXPECT_TRUE(Found.IsEmpty()) << "an unknown filter finds nothing, with no error";
}

TEST_F(AssetToolsTest, SearchFiltersComeBeforeTheRecordCutAndGeneratedClassesAreNoAssets)
{
	// Ten thousand records that sort before the folder searched for, so that a cut before the filters loses it;
	// one package file holds them all, which keeps the scan short.
	FString Filler = TEXT("Begin Package Name=\"/Game/Filler/DT_Pack\" Version=1\n");
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		Filler += FString::Printf(TEXT("\tAsset Name=\"DT_%05d\" Class=/Script/Engine.DataTable\n"), Index);
	}
	Filler += TEXT("End Package\n");
	// This only writes the file; the registry learns of it in the scan at the end of
	// WritePackages, so the order of the two matters.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Filler, *Project.PackageFile(TEXT("/Game/Filler/DT_Pack"))));
	WritePackages({
		{TEXT("/Game/Late/Z_Gate"), TEXT("/Script/Engine.Blueprint"), TEXT("/Script/Engine.Actor")},
		{TEXT("/Game/Late/Z_Tex"), TEXT("/Script/Engine.Texture2D")},
	});
	// A Blueprint saved as the editor saves it: its file lists the class it generates beside it.
	ASSERT_TRUE(Data("create_asset", R"({"asset_type":"Blueprint","name":"Z_Door","path":"/Game/Late"})")->HasField(TEXT("asset_path")));
	ASSERT_TRUE(Data("manage_asset", R"({"action":"save","asset_path":"/Game/Late/Z_Door.Z_Door"})")->HasField(TEXT("file_path")));

	struct FCase
	{
		const char* Reason;
		const char* Body;
		const TCHAR* Names;
		int32 Total;
	};
	const FCase Cases[] = {
		{"a folder whose assets sort after the first ten thousand", R"({"path":"/Game/Late"})", TEXT("Z_Door,Z_Gate,Z_Tex"), 3},
		{"a parent class among them", R"({"parent_class":"Actor"})", TEXT("Z_Door,Z_Gate"), 2},
		{"the generated class is no asset of its own", R"({"query":"Z_Door"})", TEXT("Z_Door"), 1},
		{"the generated class matches no class filter", R"({"class_filter":"Blueprint","path":"/Game/Late"})", TEXT("Z_Door,Z_Gate"), 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Found = Data("search_assets", Case.Body);
		EXPECT_EQ(JoinField(*Found, TEXT("assets"), TEXT("asset_name")), Case.Names);
		EXPECT_EQ(Found->GetNumberField(TEXT("total")), Case.Total);
	}
	// At least 10003 assets lie under /Game by now, ten thousand fillers and three in /Game/Late,
	// so this total is the cap and not the true number of matches.
	EXPECT_EQ(Data("search_assets", "{}")->GetNumberField(TEXT("total")), 10000) << "the unfiltered search still stops at ten thousand";
}

TEST_F(AssetToolsTest, SearchRefusesBadBodiesAndUnknownClassFilters)
{
	for (const char* Body : {"", "[1]", "not json", "\"text\""})
	{
		SCOPED_TRACE(Body);
		ExpectError(Call("search_assets", Body), TEXT("INVALID_JSON"), TEXT("Could not parse request body"), TEXT(""));
	}
	ExpectError(Call("search_assets", R"({"class_filter":"NotARealClassXyz"})"), TEXT("INVALID_CLASS_FILTER"), TEXT("Unknown class_filter: 'NotARealClassXyz'"),
		TEXT("Use: Blueprint, WidgetBlueprint, AnimBlueprint, UserDefinedStruct, UserDefinedEnum, DataTable, Material, Texture2D, StaticMesh, SkeletalMesh, "
			 "SoundWave, World, AnimSequence, AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, Skeleton"));
}

TEST_F(AssetToolsTest, ReferencesWalkBreadthFirstWithoutTheRootOrNativeAndMemoryPackages)
{
	// A imports B, B imports C and C imports A, which closes a cycle; A also names packages that
	// the walk must filter, and Empty, a package without an asset.
	TArray<FTestPackage> Packages = {
		{TEXT("/Game/Refs/A"), TEXT("/Script/Engine.Blueprint"), TEXT(""),
			{TEXT("/Script/Engine"), TEXT("/Game/Refs/B"), TEXT("/Engine/Basic/M_Engine"), TEXT("/Memory/Scratch"), TEXT("/Game/Refs/Empty")}},
		{TEXT("/Game/Refs/B"), TEXT("/Script/Engine.Material"), TEXT(""), {TEXT("/Game/Refs/C")}},
		{TEXT("/Game/Refs/C"), TEXT("/Script/Engine.Texture2D"), TEXT(""), {TEXT("/Game/Refs/A")}},
		{TEXT("/Game/Refs/Empty"), TEXT("")},
	};
	// All thirteen names are made first, because a package's row points into these strings and
	// also needs the name of the next level.
	TArray<FString> ChainNames;
	for (int32 Level = 0; Level <= 12; ++Level)
	{
		ChainNames.Add(FString::Printf(TEXT("/Game/Chain/L%02d"), Level));
	}
	for (int32 Level = 0; Level <= 12; ++Level)
	{
		Packages.Add({*ChainNames[Level], TEXT("/Script/Engine.DataTable"), TEXT("")});
		// L12 ends the chain and imports nothing. Twelve steps lead to it from L00, two more than
		// the walk takes, so L11 and L12 must be missing from the reply.
		if (Level < 12)
		{
			Packages.Last().Imports.Add(*ChainNames[Level + 1]);
		}
	}
	WritePackages(Packages);

	// A null list means that the reply must not have the field at all, not that the list is empty.
	struct FCase
	{
		const char* Reason;
		const char* Body;
		const TCHAR* Dependencies;
		const TCHAR* Referencers;
	};
	// From A the recursive walk first takes A's own imports, B and Empty, and then C, which B
	// imports; C leads back to A, which is skipped as the root. In the other direction it finds C,
	// which imports A, and then B, which imports C. The limit holds for each list on its own: with
	// 1, L05 reports L06 as a dependency and L04 as a referencer.
	const FCase Cases[] = {
		{"referencers by default", R"({"asset_path":"/Game/Refs/A.A"})", nullptr, TEXT("/Game/Refs/C")},
		{"direct dependencies; engine content filtered", R"({"asset_path":"/Game/Refs/A.A","direction":"dependencies"})", TEXT("/Game/Refs/B,/Game/Refs/Empty"),
			nullptr},
		{"engine content kept on request, script and memory packages never",
			R"({"asset_path":"/Game/Refs/A.A","direction":"Dependencies","filter_engine":false})",
			TEXT("/Game/Refs/B,/Engine/Basic/M_Engine,/Game/Refs/Empty"), nullptr},
		{"a cycle back to the root never lists it", R"({"asset_path":"/Game/Refs/A","direction":"BOTH","recursive":true})",
			TEXT("/Game/Refs/B,/Game/Refs/Empty,/Game/Refs/C"), TEXT("/Game/Refs/C,/Game/Refs/B")},
		{"ten levels at most", R"({"asset_path":"/Game/Chain/L00.L00","direction":"dependencies","recursive":true,"limit":500})",
			TEXT("/Game/Chain/L01,/Game/Chain/L02,/Game/Chain/L03,/Game/Chain/L04,/Game/Chain/L05,/Game/Chain/L06,/Game/Chain/L07,/Game/Chain/L08,"
				 "/Game/Chain/L09,/Game/Chain/L10"),
			nullptr},
		{"a limit below 1 lists one", R"({"asset_path":"/Game/Chain/L05","direction":"both","recursive":true,"limit":-1e300})", TEXT("/Game/Chain/L06"),
			TEXT("/Game/Chain/L04")},
		{"an unknown direction runs no walk", R"({"asset_path":"/Game/Refs/A.A","direction":"sideways"})", nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Data = this->Data("get_references", Case.Body);
		TArray<FString> Keys;
		Data->Values.GetKeys(Keys);
		FString ExpectedKeys = TEXT("asset_path");
		for (const TPair<const TCHAR*, const TCHAR*>& List : {TPair<const TCHAR*, const TCHAR*>{TEXT("dependencies"), Case.Dependencies},
				 TPair<const TCHAR*, const TCHAR*>{TEXT("referencers"), Case.Referencers}})
		{
			if (List.Value)
			{
				ExpectedKeys += FString::Printf(TEXT(",%s,%s_count"), List.Key, List.Key);
				EXPECT_EQ(JoinField(*Data, List.Key, TEXT("path")), List.Value);
				EXPECT_EQ(Data->GetNumberField(FString(List.Key) + TEXT("_count")), Data->GetArrayField(List.Key).Num());
			}
		}
		// The case's own text decides, so a body must spell this pair without a space.
		if (FString(Case.Body).Contains(TEXT("\"recursive\":true")))
		{
			ExpectedKeys += TEXT(",recursive");
		}
		EXPECT_EQ(FString::Join(Keys, TEXT(",")), ExpectedKeys);
	}

	FString Items;
	const TSharedPtr<FJsonObject> Direct = this->Data("get_references", R"({"asset_path":"/Game/Refs/A.A","direction":"dependencies"})");
	FJsonSerializer::Serialize(Direct->GetArrayField(TEXT("dependencies")), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Items));
	EXPECT_EQ(Items, TEXT(R"([{"path":"/Game/Refs/B","class":"Material","name":"B"},{"path":"/Game/Refs/Empty"}])"))
		<< "a package without assets is listed by path alone";
}

TEST_F(AssetToolsTest, ReferencesRefuseBadBodiesAndUnknownAssets)
{
	for (const char* Body : {"", "[]", "{"})
	{
		SCOPED_TRACE(Body);
		ExpectError(Call("get_references", Body), TEXT("INVALID_JSON"), TEXT("Could not parse request body"), TEXT(""));
	}
	struct FCase
	{
		const char* Body;
		const TCHAR* Message;
	};
	// A missing path is reported as an empty one, and a native class is refused like a path where
	// nothing exists.
	const FCase Cases[] = {
		{"{}", TEXT("Asset not found: ''")},
		{R"({"asset_path":"/Game/Nowhere/X.X"})", TEXT("Asset not found: '/Game/Nowhere/X.X'")},
		{R"({"asset_path":"/Script/Engine.Actor"})", TEXT("Asset not found: '/Script/Engine.Actor'")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Body);
		ExpectError(Call("get_references", Case.Body), TEXT("ASSET_NOT_FOUND"), Case.Message, TEXT("Use search_assets to find the correct asset path"));
	}
}
