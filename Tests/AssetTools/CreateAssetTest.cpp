/*
 * Posts creation requests and checks the reply against the objects that then exist, which it can
 * look up by path because the server runs in the test's own process. The fixture provides a
 * skeleton for the animation kinds and a helper that builds request bodies for the folder
 * /Game/New/. Objects stay in memory from one test to the next, so requests meant to succeed use a
 * name that no other test here has taken. The structure test goes on to save, unload and reload
 * what it made. The last test sends no request and checks engine classes alone.
 */
#include "AssetToolsTestFrame.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "AssetTestUtils.h"
#include "Blueprint/WidgetTree.h"
#include "Engine/UserDefinedEnum.h"
#include "Engine/UserDefinedStruct.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/StructureEditorUtils.h"
#include "LogCapture.h"
#include "StringPrinters.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"
#include "WidgetBlueprint.h"

// create_asset through the real tool server: every kind, the frame's refusals, and what lands in memory and on disk.
using namespace AssetToolsTestFrame;

namespace
{
	// Adds a skeleton to the frame, both as a live object and as a file in the project of the
	// current test, so that a request can name it as /Game/Anim/SK_Test.
	class CreateAssetTest : public AssetToolsTest
	{
	protected:
		void SetUp() override
		{
			// The base comes first: it loads the editor modules, mounts the roots and starts the
			// server, and the skeleton is made and saved on top of that.
			AssetToolsTest::SetUp();
			// Objects outlive a test within one process; each test's project gets the skeleton's file anew.
			USkeleton* Skeleton = FindObject<USkeleton>(nullptr, TEXT("/Game/Anim/SK_Test.SK_Test"));
			if (!Skeleton)
			{
				// RF_Standalone keeps the skeleton through garbage collection though nothing
				// refers to it, and RF_Public lets assets of other packages refer to it.
				Skeleton = NewObject<USkeleton>(CreatePackage(TEXT("/Game/Anim/SK_Test")), USkeleton::StaticClass(), TEXT("SK_Test"), RF_Public | RF_Standalone);
			}
			ASSERT_TRUE(SaveTestAsset(Skeleton));
		}

		// Extra is pasted in as it stands, so it is either empty or begins with a comma, and
		// nothing is escaped. Body("AnimMontage", "AM_X") gives
		// {"asset_type":"AnimMontage","name":"AM_X","path":"/Game/New/"}. The '/' at the end of
		// the path is deliberate input: the asset must still land at /Game/New/AM_X, without a
		// doubled slash.
		static std::string Body(const char* AssetType, const char* Name, const char* Extra = "")
		{
			return std::string(R"({"asset_type":")") + AssetType + R"(","name":")" + Name + R"(","path":"/Game/New/")" + Extra + "}";
		}
	};

	// One creation that must succeed. Name has to be new within the table and among the other
	// tests, or the request would be refused as a duplicate.
	struct FKindCase
	{
		const char* Reason;
		const char* AssetType;
		const char* Name;
		const char* Extra;
		/** The class of the object made. */
		const TCHAR* ClassName;
		/** Reply fields after "asset_path", as "key=value" joined by ";". */
		const TCHAR* Reply;
		/** Animation assets are saved at once; the others stay in memory only. */
		bool bSaved;
	};

	// Turns a reply into one comparable line in the order of its fields, so a row also pins that
	// order. A boolean reads as text too, which is how 'template=true' arises; arrays and objects
	// do not and are left out. The path and the message are skipped because the test looks at them
	// separately.
	FString ReplyFields(const FJsonObject& Data)
	{
		TArray<FString> Fields;
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Data.Values)
		{
			FString Value;
			if (Field.Key != TEXT("asset_path") && Field.Key != TEXT("message") && Field.Value->TryGetString(Value))
			{
				Fields.Add(Field.Key + TEXT("=") + Value);
			}
		}
		return FString::Join(Fields, TEXT(";"));
	}
}

TEST_F(CreateAssetTest, EachKindMakesItsAssetInTheRequestedFolder)
{
	// Kinds are matched without regard to case, but the echo differs: 'blueprint' comes back as
	// 'Blueprint', 'animsequence' just as it was written. The skeleton is sent as a package path
	// and returned as an object path, /Game/Anim/SK_Test.SK_Test. The root 'NONE' is reported as
	// 'none'. Where a kind has no use for parent_class, as with the interface and the function
	// library, the value sent must neither cause an error nor show up in the reply.
	const FKindCase Cases[] = {
		{"an Actor Blueprint by default", "Blueprint", "BP_Door", "", TEXT("Blueprint"), TEXT("asset_type=Blueprint;blueprint_type=normal;parent_class=Actor"), false},
		{"an interface has no parent class", "Blueprint", "BPI_Use", R"(,"blueprint_type":"interface","parent_class":"Pawn")", TEXT("Blueprint"),
			TEXT("asset_type=Blueprint;blueprint_type=interface"), false},
		{"a function library ignores parent_class", "blueprint", "BPFL_Math", R"(,"blueprint_type":"function_library","parent_class":"Nope")", TEXT("Blueprint"),
			TEXT("asset_type=Blueprint;blueprint_type=function_library;parent_class=BlueprintFunctionLibrary"), false},
		{"an unknown Blueprint type makes a normal one and is echoed", "Blueprint", "BP_Odd", R"(,"blueprint_type":"widget","parent_class":"Character")",
			TEXT("Blueprint"), TEXT("asset_type=Blueprint;blueprint_type=widget;parent_class=Character"), false},
		{"a Widget Blueprint gets a canvas", "widgetblueprint", "WBP_Menu", "", TEXT("WidgetBlueprint"),
			TEXT("asset_type=WidgetBlueprint;parent_class=UserWidget;root_widget=CanvasPanel"), false},
		{"a Widget Blueprint with a vertical box", "WidgetBlueprint", "WBP_List", R"(,"root_widget":"VerticalBox")", TEXT("WidgetBlueprint"),
			TEXT("asset_type=WidgetBlueprint;parent_class=UserWidget;root_widget=VerticalBox"), false},
		{"a Widget Blueprint without root", "WidgetBlueprint", "WBP_Empty", R"(,"root_widget":"NONE")", TEXT("WidgetBlueprint"),
			TEXT("asset_type=WidgetBlueprint;parent_class=UserWidget;root_widget=none"), false},
		{"a structure", "UserDefinedStruct", "S_Stats", "", TEXT("UserDefinedStruct"), TEXT("asset_type=UserDefinedStruct"), false},
		{"an enumeration", "UserDefinedEnum", "E_Mode", "", TEXT("UserDefinedEnum"), TEXT("asset_type=UserDefinedEnum"), false},
		{"a material", "Material", "M_Rock", "", TEXT("Material"), TEXT("asset_type=Material"), false},
		{"a material function", "MaterialFunction", "MF_Blend", "", TEXT("MaterialFunction"), TEXT("asset_type=MaterialFunction"), false},
		{"an Animation Blueprint for a skeleton", "AnimBlueprint", "ABP_Test", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AnimBlueprint"),
			TEXT("asset_type=AnimBlueprint;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a template Animation Blueprint needs no skeleton", "AnimBlueprint", "ABP_Template", R"(,"template":true)", TEXT("AnimBlueprint"),
			TEXT("asset_type=AnimBlueprint;template=true"), true},
		{"a montage", "AnimMontage", "AM_Attack", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AnimMontage"),
			TEXT("asset_type=AnimMontage;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a composite", "AnimComposite", "AC_Combo", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AnimComposite"),
			TEXT("asset_type=AnimComposite;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a blend space", "BlendSpace", "BS_Move", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("BlendSpace"),
			TEXT("asset_type=BlendSpace;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a 1D blend space", "BlendSpace1D", "BS_Walk", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("BlendSpace1D"),
			TEXT("asset_type=BlendSpace1D;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"an aim offset", "AimOffsetBlendSpace", "AO_Aim", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AimOffsetBlendSpace"),
			TEXT("asset_type=AimOffsetBlendSpace;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a 1D aim offset", "AimOffsetBlendSpace1D", "AO_Look", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AimOffsetBlendSpace1D"),
			TEXT("asset_type=AimOffsetBlendSpace1D;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
		{"a sequence, the kind echoed as written", "animsequence", "AS_Idle", R"(,"skeleton":"/Game/Anim/SK_Test")", TEXT("AnimSequence"),
			TEXT("asset_type=animsequence;skeleton=/Game/Anim/SK_Test.SK_Test"), true},
	};
	for (const FKindCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const TSharedPtr<FJsonObject> Data = this->Data("create_asset", Body(Case.AssetType, Case.Name, Case.Extra));
		const FString Package = FString(TEXT("/Game/New/")) + UTF8_TO_TCHAR(Case.Name);
		const FString ObjectPath = Package + TEXT(".") + UTF8_TO_TCHAR(Case.Name);
		EXPECT_EQ(Data->GetStringField(TEXT("asset_path")), ObjectPath);
		EXPECT_EQ(ReplyFields(*Data), Case.Reply);
		EXPECT_TRUE(Data->HasField(TEXT("message")));
		// This lookup finds only objects already in memory and loads nothing, so a hit proves that
		// the request itself made the asset. The test ends on a miss, as the next line needs the
		// object.
		const UObject* Asset = StaticFindObject(UObject::StaticClass(), nullptr, *ObjectPath);
		ASSERT_NE(Asset, nullptr);
		EXPECT_EQ(Asset->GetClass()->GetName(), Case.ClassName);
		// Compared in both directions: an animation asset must have its file by now, and the other
		// kinds must not have one yet.
		EXPECT_EQ(FPaths::FileExists(Project.PackageFile(Package)), Case.bSaved);
	}
	// What follows looks at the objects themselves, since a reply could name a type or root that
	// was never applied. The pointers are used without a check because the loop above has ended
	// the test if one of these assets was not found.
	const UBlueprint* Interface = FindObject<UBlueprint>(nullptr, TEXT("/Game/New/BPI_Use.BPI_Use"));
	EXPECT_EQ(Interface->BlueprintType, BPTYPE_Interface);
	const UWidgetBlueprint* List = FindObject<UWidgetBlueprint>(nullptr, TEXT("/Game/New/WBP_List.WBP_List"));
	EXPECT_EQ(List->WidgetTree->RootWidget->GetClass()->GetName(), TEXT("VerticalBox"));
	EXPECT_EQ(FindObject<UWidgetBlueprint>(nullptr, TEXT("/Game/New/WBP_Empty.WBP_Empty"))->WidgetTree->RootWidget, nullptr);
	const UAnimBlueprint* Template = FindObject<UAnimBlueprint>(nullptr, TEXT("/Game/New/ABP_Template.ABP_Template"));
	EXPECT_TRUE(Template->bIsTemplate);
	EXPECT_EQ(FindObject<UAnimBlueprint>(nullptr, TEXT("/Game/New/ABP_Test.ABP_Test"))->TargetSkeleton->GetName(), TEXT("SK_Test"));
}

TEST_F(CreateAssetTest, StructureMembersAndEnumeratorsFollowTheRequest)
{
	// One field with an unknown type, one good field and one entry that is no object. A bad type
	// costs only its own field; the structure is still made with the rest.
	const TSharedPtr<FJsonObject> Struct = Data("create_asset", Body("UserDefinedStruct", "S_Item",
		R"(,"fields":[{"name":"Broken","type":"nosuchtype"},{"name":"Health","type":"float","default_value":"100.0"},"not an object"])"));
	// The refused field keeps its place in the list and carries an error, while the entry that is
	// no object vanishes and is not counted either. That is why the message speaks of 1 of 2
	// fields though three entries were sent.
	EXPECT_EQ(JoinField(*Struct, TEXT("fields"), TEXT("name")), TEXT("Broken,Health"));
	EXPECT_TRUE(Struct->GetArrayField(TEXT("fields"))[0]->AsObject()->GetStringField(TEXT("error")).StartsWith(TEXT("Invalid type 'nosuchtype': ")));
	EXPECT_EQ(Struct->GetArrayField(TEXT("fields"))[1]->AsObject()->GetStringField(TEXT("type")), TEXT("float"));
	EXPECT_EQ(Struct->GetStringField(TEXT("message")), TEXT("Created struct 'S_Item' with 1 of 2 fields; the others were refused, each with its error."));
	UUserDefinedStruct* Made = FindObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Item.S_Item"));
	ASSERT_NE(Made, nullptr);
	TArray<FString> Members;
	// The editor's own descriptions are read as name:category=default. The type sent as 'float' is
	// stored under the pin category 'real', and the default value stays the text that was sent.
	// 'Broken' must not appear.
	for (const FStructVariableDescription& Member : FStructureEditorUtils::GetVarDesc(Made))
	{
		Members.Add(Member.VarName.ToString() + TEXT(":") + Member.PinType.PinCategory.ToString() + TEXT("=") + Member.DefaultValue);
	}
	EXPECT_EQ(FString::Join(Members, TEXT(",")), TEXT("MemberVar_0:bool=,Health:real=100.0")) << "the editor's default member stays first";
	// A description alone is not enough: the structure must also have been compiled, so that the
	// member exists as a property.
	EXPECT_NE(Made->FindPropertyByName(TEXT("Health")), nullptr);
	// This kind is not saved on creation, so the dirty flag is what tells the editor that the
	// package has unsaved content.
	EXPECT_TRUE(Made->GetOutermost()->IsDirty());

	// An empty entry uses up no index: each reported index is the enumerator that shows the entry.
	const TSharedPtr<FJsonObject> Enum = Data("create_asset", Body("UserDefinedEnum", "E_Gait", R"(,"entries":["Idle","","Walk",null,"Run"],"is_bitflags":true)"));
	EXPECT_EQ(JoinField(*Enum, TEXT("entries"), TEXT("name")), TEXT("Idle,Walk,Run"));
	TArray<FString> Indexes;
	for (const TSharedPtr<FJsonValue>& Entry : Enum->GetArrayField(TEXT("entries")))
	{
		Indexes.Add(FString::FromInt(static_cast<int32>(Entry->AsObject()->GetNumberField(TEXT("index")))));
	}
	// 'Walk' stands at position 2 of the request, but the empty entry before it is skipped, so its
	// index is 1; 'Run' moves from 4 to 2.
	EXPECT_EQ(FString::Join(Indexes, TEXT(",")), TEXT("0,1,2"));
	EXPECT_TRUE(Enum->GetBoolField(TEXT("is_bitflags")));
	EXPECT_EQ(Enum->GetStringField(TEXT("message")), TEXT("Created enum 'E_Gait' with 3 entries."));
	const UUserDefinedEnum* MadeEnum = FindObject<UUserDefinedEnum>(nullptr, TEXT("/Game/New/E_Gait.E_Gait"));
	ASSERT_NE(MadeEnum, nullptr);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Looks the reported indexes up in the enumeration itself, by the display text that a user
		// sees.
		EXPECT_EQ(MadeEnum->GetDisplayNameTextByIndex(Index).ToString(), (TArray<FString>{TEXT("Idle"), TEXT("Walk"), TEXT("Run")})[Index]);
	}
	EXPECT_TRUE(MadeEnum->HasMetaData(TEXT("Bitflags")));
	const TSharedPtr<FJsonObject> Plain = Data("create_asset", Body("UserDefinedEnum", "E_Plain", R"(,"is_bitflags":false)"));
	// A false flag is treated like an absent one and not echoed.
	EXPECT_FALSE(Plain->HasField(TEXT("is_bitflags")));
	EXPECT_EQ(FindObject<UUserDefinedEnum>(nullptr, TEXT("/Game/New/E_Plain.E_Plain"))->NumEnums(), 2) << "one enumerator and the generated _MAX";
}

TEST_F(CreateAssetTest, AStructureNeverHoldsItselfNeitherWhenMadeNorWhenLoaded)
{
	// A member of the structure's own type, alone or in an array, would make its value endless.
	const TSharedPtr<FJsonObject> Made = Data("create_asset", Body("UserDefinedStruct", "S_Self",
		R"(,"fields":[{"name":"Me","type":"struct:/Game/New/S_Self"},{"name":"Us","type":"array<struct:/Game/New/S_Self.S_Self>"},{"name":"Health","type":"float"}])"));
	// A reference into the reply object, valid for as long as Made is held.
	const TArray<TSharedPtr<FJsonValue>>& Fields = Made->GetArrayField(TEXT("fields"));
	ASSERT_EQ(Fields.Num(), 3);
	// The first field names the structure by its package path, the second by its object path and
	// inside an array. Both ways of writing it have to be recognised as the structure being made.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		SCOPED_TRACE(Index);
		const FString Error = Fields[Index]->AsObject()->GetStringField(TEXT("error"));
		EXPECT_TRUE(Error.Contains(TEXT("refused: Recursion: a structure cannot hold itself"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Error);
	}
	// The two refusals before it must not stop a later, harmless field from being added.
	EXPECT_FALSE(Fields[2]->AsObject()->HasField(TEXT("error")));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Made->GetStringField(TEXT("message")))),
		"Created struct 'S_Self' with 1 of 3 fields; the others were refused, each with its error.");

	// Through another structure: the outer one may hold it, it may not then hold the outer one.
	ASSERT_FALSE(Data("create_asset", Body("UserDefinedStruct", "S_Outer", R"(,"fields":[{"name":"Inner","type":"struct:/Game/New/S_Self"}])"))
					 ->GetArrayField(TEXT("fields"))[0]->AsObject()->HasField(TEXT("error")));
	UUserDefinedStruct* Self = FindObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Self.S_Self"));
	UUserDefinedStruct* Outer = FindObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Outer.S_Outer"));
	ASSERT_NE(Self, nullptr);
	ASSERT_NE(Outer, nullptr);
	FString Why;
	const FEdGraphPinType OuterType = MakeTestPinType(UEdGraphSchema_K2::PC_Struct, NAME_None, Outer);
	// S_Outer already holds S_Self, so adding it here would close the ring S_Self, S_Outer,
	// S_Self. The question and the attempt are tested apart: AddVariable must refuse by itself,
	// also for a caller that did not ask first.
	EXPECT_FALSE(FStructureEditorUtils::CanHaveAMemberVariableOfType(Self, OuterType, &Why));
	EXPECT_TRUE(Why.Contains(TEXT("Recursion"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Why);
	EXPECT_FALSE(FStructureEditorUtils::AddVariable(Self, OuterType));

	// Lists the compiled properties, which are what a value of the structure really consists of.
	// The descriptions can hold more than that, as the end of this test shows.
	auto Members = [](UUserDefinedStruct* Struct) {
		TArray<FString> Names;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Names.Add(It->GetName());
		}
		return FString::Join(Names, TEXT(","));
	};
	ASSERT_TRUE(SaveTestAsset(Self));
	ASSERT_TRUE(SaveTestAsset(Outer));
	// Both packages have to leave memory, as LoadObject would otherwise return the objects that
	// are still there and never read the files. Self and Outer must not be used after this; the
	// loads below fetch new pointers.
	UnloadTestPackage(TEXT("/Game/New/S_Outer"));
	UnloadTestPackage(TEXT("/Game/New/S_Self"));
	// The outer structure is loaded first, before the test has asked for S_Self again, so its
	// member 'Inner' depends on the load bringing in the other package.
	UUserDefinedStruct* LoadedOuter = LoadObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Outer.S_Outer"));
	ASSERT_NE(LoadedOuter, nullptr);
	EXPECT_EQ(Members(LoadedOuter), TEXT("MemberVar_0,Inner"));
	UUserDefinedStruct* LoadedSelf = LoadObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Self.S_Self"));
	ASSERT_NE(LoadedSelf, nullptr);
	EXPECT_EQ(Members(LoadedSelf), TEXT("MemberVar_0,Health")) << "the refused members were never saved";

	// A file that already holds the structure in itself (written by an older tool) loads without that member, as the
	// structure compiler leaves it out; a value of it is finite.
	TArray<FStructVariableDescription>& Descriptions = FStructureEditorUtils::GetVarDesc(LoadedSelf);
	// A copy of the 'Health' description serves as the pattern, so the fields not set here hold
	// usable values. The name and the GUID must be new, since they tell members apart. Adding to
	// the array directly goes round AddVariable, which would refuse this type.
	FStructVariableDescription Looping = Descriptions.Last();
	Looping.VarName = TEXT("Looping");
	Looping.VarGuid = FGuid::NewGuid();
	Looping.PinType = MakeTestPinType(UEdGraphSchema_K2::PC_Struct, NAME_None, LoadedSelf);
	Descriptions.Add(Looping);
	ASSERT_TRUE(SaveTestAsset(LoadedSelf));
	// Proves that the member did reach the file. Without this, its absence after loading could
	// just as well come from the save.
	ASSERT_TRUE(ReadSavedPackageText(TEXT("/Game/New/S_Self")).Contains(TEXT("Looping")));
	UnloadTestPackage(TEXT("/Game/New/S_Self"));
	// Capturing starts right before the load, so the one error counted below belongs to this load
	// and not to the refusals earlier in the test.
	FLogCapture Log;
	UUserDefinedStruct* Looped = LoadObject<UUserDefinedStruct>(nullptr, TEXT("/Game/New/S_Self.S_Self"));
	ASSERT_NE(Looped, nullptr);
	EXPECT_EQ(Members(Looped), TEXT("MemberVar_0,Health"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("Recursion")), 1);
	// Initialising a value goes through the members one by one, so a structure that held itself
	// would never finish here. The buffer has at least one byte, which keeps its data pointer
	// usable for an empty structure, and DestroyStruct undoes the initialisation before the buffer
	// is freed.
	TArray<uint8> Value;
	Value.SetNumZeroed(FMath::Max(Looped->GetPropertiesSize(), 1));
	Looped->InitializeStruct(Value.GetData());
	Looped->DestroyStruct(Value.GetData());
}

TEST_F(CreateAssetTest, RefusalsNameTheProblemAndMakeNothing)
{
	// Made but not saved, so the duplicate row below can be refused only if the check looks at
	// memory as well as at files.
	ASSERT_TRUE(Data("create_asset", Body("Blueprint", "BP_Taken"))->HasField(TEXT("asset_path")));
	// Body is a std::string because many rows build it with the fixture's helper. Suggestions
	// holds the reply's list joined by '|', the form in which ExpectError compares it.
	struct FErrorCase
	{
		const char* Reason;
		std::string Body;
		const TCHAR* Code;
		const TCHAR* Message;
		const TCHAR* Suggestions;
	};
	const FErrorCase Cases[] = {
		{"not a JSON object", "[1]", TEXT("INVALID_JSON"), TEXT("Could not parse request body"), TEXT("")},
		{"another root", R"({"asset_type":"Material","name":"M","path":"/Engine/UI"})", TEXT("OUT_OF_SCOPE"), TEXT("path must be inside /Game/ (got '/Engine/UI')"),
			TEXT("New assets can only be created under /Game/")},
		{"a folder climbing out of /Game", R"({"asset_type":"Material","name":"M","path":"/Game/../Engine"})", TEXT("OUT_OF_SCOPE"),
			TEXT("path must be inside /Game/ (got '/Game/../Engine')"), TEXT("New assets can only be created under /Game/")},
		{"an empty segment", R"({"asset_type":"Material","name":"M","path":"/Game//UI"})", TEXT("OUT_OF_SCOPE"), TEXT("path must be inside /Game/ (got '/Game//UI')"),
			TEXT("New assets can only be created under /Game/")},
		{"no name", R"({"asset_type":"Material","path":"/Game/UI"})", TEXT("INVALID_NAME"), TEXT("Invalid asset name ''"), TEXT("Use a name of letters, digits and underscores")},
		{"a name adding a folder", R"({"asset_type":"Material","name":"Sub/M","path":"/Game/UI"})", TEXT("INVALID_NAME"), TEXT("Invalid asset name 'Sub/M'"),
			TEXT("Use a name of letters, digits and underscores")},
		{"the empty name in any case", R"({"asset_type":"Blueprint","name":"nONE","path":"/Game/UI"})", TEXT("INVALID_NAME"), TEXT("Invalid asset name 'nONE'"),
			TEXT("Use a name of letters, digits and underscores")},
		{"a name only in memory, any kind", Body("Material", "BP_Taken"), TEXT("ASSET_ALREADY_EXISTS"), TEXT("Asset already exists at '/Game/New/BP_Taken'"),
			TEXT("Use a different name or path|Use search_assets to check what exists at this location")},
		{"an unknown kind", Body("Widget", "W_X"), TEXT("INVALID_ASSET_TYPE"), TEXT("Unknown asset_type 'Widget'"),
			TEXT("asset_type must be one of: Blueprint, WidgetBlueprint, UserDefinedStruct, UserDefinedEnum, Material, MaterialFunction, AnimBlueprint, ")
			TEXT("AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, AnimSequence")},
		{"an unknown parent", Body("Blueprint", "BP_X", R"(,"parent_class":"NoSuchClassAnywhere")"), TEXT("PARENT_CLASS_NOT_FOUND"),
			TEXT("Could not resolve parent class: 'NoSuchClassAnywhere'"),
			TEXT("Use inspect_class to verify the class exists|Common classes: Actor, Character, Pawn, ActorComponent, PlayerController, GameModeBase")},
		{"a widget parent that is no user widget", Body("WidgetBlueprint", "WBP_X", R"(,"parent_class":"Actor")"), TEXT("PARENT_CLASS_NOT_FOUND"),
			TEXT("Could not resolve 'Actor' as a UserWidget subclass"), TEXT("Widget Blueprint parents must derive from UserWidget|Omit parent_class to use UserWidget")},
		{"a root that is no panel", Body("WidgetBlueprint", "WBP_X", R"(,"root_widget":"TextBlock")"), TEXT("INVALID_ROOT_WIDGET"),
			TEXT("Could not resolve 'TextBlock' as a panel widget class"),
			TEXT("root_widget must be a panel widget class (CanvasPanel, VerticalBox, HorizontalBox, Overlay, GridPanel...) or \"none\"")},
		{"a montage without skeleton", Body("AnimMontage", "AM_X"), TEXT("SKELETON_REQUIRED"), TEXT("'skeleton' is required for AnimMontage"),
			TEXT("Pass 'skeleton' as the path to a USkeleton asset|All animation assets bind to a skeleton")},
		{"an empty skeleton counts as none", Body("AnimBlueprint", "ABP_X", R"(,"skeleton":"")"), TEXT("SKELETON_REQUIRED"), TEXT("'skeleton' is required for AnimBlueprint"),
			TEXT("Pass 'skeleton' as the path to a USkeleton asset|Or set template:true for a skeleton-agnostic Anim Blueprint")},
		{"a skeleton that does not load", Body("BlendSpace", "BS_X", R"(,"skeleton":"/Game/Anim/SK_None")"), TEXT("SKELETON_NOT_FOUND"),
			TEXT("Could not load skeleton: '/Game/Anim/SK_None'"),
			TEXT("Pass 'skeleton' as the full path to a USkeleton asset, e.g. /Game/Anim/SK_Hero_Skeleton|Use search_assets with class_filter=\"Skeleton\" to find one")},
		{"an Animation Blueprint of an Actor", Body("AnimBlueprint", "ABP_X", R"(,"template":true,"parent_class":"Actor")"), TEXT("PARENT_CLASS_INVALID"),
			TEXT("Anim Blueprint parent 'Actor' must derive from AnimInstance"), TEXT("Omit parent_class to use AnimInstance")},
		{"a source animation that does not load", Body("AnimMontage", "AM_X", R"(,"skeleton":"/Game/Anim/SK_Test","source_animation":"/Game/Anim/None")"),
			TEXT("SOURCE_ANIM_NOT_FOUND"), TEXT("Could not load source_animation: '/Game/Anim/None'"), TEXT("")},
		{"a structure field with a NUL, which would be made as its first part", Body("UserDefinedStruct", "S_X", R"(,"fields":[{"name":"P\u0000Q","type":"int"}])"),
			TEXT("INVALID_NAME"),
			TEXT("Invalid field name 'P\\u0000Q': it holds U+0000 at position 1; names may not hold control characters, text-direction marks or zero-width characters"),
			TEXT("")},
		{"an enumeration entry with a text-direction override", Body("UserDefinedEnum", "E_X", R"(,"entries":["Low","Lo\u202Ew"])"), TEXT("INVALID_NAME"),
			TEXT("Invalid entry 'Lo\\u202Ew': it holds U+202E at position 2; names may not hold control characters, text-direction marks or zero-width characters"),
			TEXT("")},
	};
	for (const FErrorCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		ExpectError(Call("create_asset", Case.Body), Case.Code, Case.Message, Case.Suggestions);
	}
	// Asks the registry about the names used by the refused requests, because a refusal that came
	// too late could report its error and still leave a half-made asset.
	for (const TCHAR* Made : {TEXT("/Game/New/BP_X"), TEXT("/Game/New/WBP_X"), TEXT("/Game/New/AM_X"), TEXT("/Game/New/ABP_X"), TEXT("/Game/New/BS_X"), TEXT("/Game/New/S_X"),
			 TEXT("/Game/New/E_X")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Made));
		TArray<FAssetData> Assets;
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().GetAssetsByPackageName(FName(Made), Assets);
		EXPECT_TRUE(Assets.IsEmpty());
	}
	// The refused duplicate asked for a Material under this name, so finding a Blueprint shows
	// that the first object is still in place.
	EXPECT_EQ(FindObject<UObject>(nullptr, TEXT("/Game/New/BP_Taken.BP_Taken"))->GetClass()->GetName(), TEXT("Blueprint")) << "the unsaved Blueprint was not replaced";
}

// The search tests write class paths into package files as plain text, where a misspelt one would
// go unnoticed. Here the paths are looked up as real classes. The ancestry matters as well,
// because a class filter also takes subclasses: 'Blueprint' has to find Widget and Animation
// Blueprints.
TEST_F(CreateAssetTest, TheClassesSearchesFilterByExistAtTheirPaths)
{
	// Class path and the name of a class it derives from, as the editor's hierarchy has them.
	const TPair<const TCHAR*, const TCHAR*> Classes[] = {
		{TEXT("/Script/Engine.Blueprint"), TEXT("Object")},
		{TEXT("/Script/UMGEditor.WidgetBlueprint"), TEXT("Blueprint")},
		{TEXT("/Script/Engine.AnimBlueprint"), TEXT("Blueprint")},
		{TEXT("/Script/Engine.UserDefinedStruct"), TEXT("ScriptStruct")},
		{TEXT("/Script/Engine.UserDefinedEnum"), TEXT("Enum")},
		{TEXT("/Script/Engine.DataTable"), TEXT("Object")},
		{TEXT("/Script/Engine.Material"), TEXT("MaterialInterface")},
		{TEXT("/Script/Engine.MaterialInstanceConstant"), TEXT("MaterialInstance")},
		{TEXT("/Script/Engine.Texture2D"), TEXT("Texture")},
		{TEXT("/Script/Engine.StaticMesh"), TEXT("Object")},
		{TEXT("/Script/Engine.SkeletalMesh"), TEXT("SkinnedAsset")},
		{TEXT("/Script/Engine.SoundWave"), TEXT("SoundBase")},
		{TEXT("/Script/Engine.World"), TEXT("Object")},
		{TEXT("/Script/Engine.ParticleSystem"), TEXT("FXSystemAsset")},
		{TEXT("/Script/Engine.AnimSequence"), TEXT("AnimSequenceBase")},
		{TEXT("/Script/Engine.AnimMontage"), TEXT("AnimCompositeBase")},
		{TEXT("/Script/Engine.AnimComposite"), TEXT("AnimCompositeBase")},
		{TEXT("/Script/Engine.BlendSpace"), TEXT("AnimationAsset")},
		{TEXT("/Script/Engine.BlendSpace1D"), TEXT("BlendSpace")},
		{TEXT("/Script/Engine.AimOffsetBlendSpace"), TEXT("BlendSpace")},
		{TEXT("/Script/Engine.AimOffsetBlendSpace1D"), TEXT("BlendSpace1D")},
		{TEXT("/Script/Engine.Skeleton"), TEXT("Object")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Entry : Classes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Entry.Key));
		const UClass* Class = FindObject<UClass>(nullptr, Entry.Key);
		// A missing class ends the test, as its parent is read next; a wrong ancestor further down
		// is only recorded, and the remaining classes are still checked.
		ASSERT_NE(Class, nullptr);
		const UClass* Super = Class->GetSuperClass();
		// The walk starts at the parent, so a class does not count as its own ancestor, and the
		// ancestor may stand at any height above it. Without a match the loop runs past the
		// topmost class and leaves Super null, which the check below reports.
		while (Super && Super->GetName() != Entry.Value)
		{
			Super = Super->GetSuperClass();
		}
		EXPECT_NE(Super, nullptr) << "derives from " << TCHAR_TO_UTF8(Entry.Value);
	}
}
