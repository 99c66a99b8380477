#include "SampleProjectToolTest.h"

#include "Engine/Blueprint.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Character.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "StringPrinters.h"

// A refused edit answers the cause that refused it, not another one its failure happened to pass through on the way,
// and leaves the saved asset as it was.
namespace
{
	class RefusalCauseTest : public FSampleProjectToolTest
	{
	};
}

TEST_F(RefusalCauseTest, EachRefusalNamesItsOwnCause)
{
	const FString LongName = FString::ChrN(101, TEXT('v'));
	Data("manage_blueprint", TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_variable", "name": "Taken", "type": "int"}]})"));
	const FToolRefusalCase Cases[] = {
		{"a variable name past the member name limit is too long, not taken", "manage_blueprint",
			FString::Printf(TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_variable", "name": "%s", "type": "int"}]})"), *LongName), true,
			TEXT("NAME_TOO_LONG"), FString::Printf(TEXT("Invalid variable name '%s': Names must have fewer than 100 characters!"), *LongName)},
		{"a variable name another variable holds is taken", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_variable", "name": "Taken", "type": "float"}]})"), true,
			TEXT("VARIABLE_ALREADY_EXISTS"), TEXT("Invalid variable name 'Taken': \"Taken\" is in use by another variable or function!")},
		{"a component name with a dot is a bad name, not a bad class", "manage_components",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_component", "class": "SceneComponent", "name": "a.b"}]})"), true,
			TEXT("INVALID_NAME"), FString::Printf(TEXT("Invalid component name 'a.b': Name cannot contain any of these characters: %s"), UE_BLUEPRINT_INVALID_NAME_CHARACTERS)},
		{"a component name past the member name limit", "manage_components",
			FString::Printf(TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_component", "class": "SceneComponent", "name": "%s"}]})"), *LongName),
			true, TEXT("NAME_TOO_LONG"), FString::Printf(TEXT("Invalid component name '%s': Names must have fewer than 100 characters!"), *LongName)},
		{"a copy onto an asset that exists is refused for the name, before any copy is tried", "manage_asset",
			TEXT(R"({"action": "duplicate", "asset_path": "/Game/Blueprints/BP_Door.BP_Door", "new_name": "BP_Hero", "new_path": "/Game/Blueprints"})"), false,
			TEXT("ASSET_ALREADY_EXISTS"), TEXT("Asset already exists at '/Game/Blueprints/BP_Hero'; nothing was duplicated")},
	};
	ExpectRefusals(TConstArrayView<FToolRefusalCase>(Cases, UE_ARRAY_COUNT(Cases)));

	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Hero"));
	const UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	EXPECT_EQ(Hero->ParentClass, ACharacter::StaticClass()) << "the hero was not overwritten by a copy of the door";
	TArray<FString> Variables;
	for (const FBPVariableDescription& Variable : Hero->NewVariables)
	{
		Variables.Add(Variable.VarName.ToString());
	}
	EXPECT_TRUE(Variables.Contains(TEXT("Taken")));
	EXPECT_FALSE(Variables.Contains(LongName));
	EXPECT_EQ(Hero->NewVariables.FilterByPredicate([](const FBPVariableDescription& Variable) { return Variable.VarName == TEXT("Taken"); }).Num(), 1);
	EXPECT_EQ(Hero->SimpleConstructionScript->FindSCSNode(TEXT("a")), nullptr);
}
