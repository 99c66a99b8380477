/*
 * Builds small Blueprints and test objects in memory, saves them, unloads their packages, then
 * loads one package whose references pull in the others. Both tests share the two helpers: one
 * makes a compiled Blueprint with a single integer variable, the other reads such a variable back
 * by name through reflection. What is checked afterwards is the class layout, the values on
 * instances and default objects, and the parent and child link, so the saves and unloads have to
 * come before the load.
 */
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// A load that reaches a Blueprint's package while another load is under way: the Blueprint's class has its layout
// before anything is made of it or laid out after it, as the engine's loader links a class before it uses it.
namespace
{
	int32 IntValue(const UObject* Object, const TCHAR* Name)
	{
		// The lookup also finds inherited variables, so a child's object can be asked for its
		// parent's. A missing or non-integer property gives INDEX_NONE (-1), which matches none of
		// the expected 9, 7 or 3.
		const FIntProperty* Property = CastField<FIntProperty>(Object->GetClass()->FindPropertyByName(Name));
		return Property ? *Property->ContainerPtrToValuePtr<int32>(Object) : INDEX_NONE;
	}

	UBlueprint* MakeBlueprintWithInt(const TCHAR* PackageName, UClass* Parent, const TCHAR* Variable, const TCHAR* Default)
	{
		UBlueprint* Blueprint = MakeTestBlueprint(PackageName, Parent);
		// The default is passed as text, such as "7", and reaches the class's default object
		// through the compile below.
		if (!FBlueprintEditorUtils::AddMemberVariable(Blueprint, Variable, MakeTestPinType(UEdGraphSchema_K2::PC_Int), Default))
		{
			return nullptr;
		}
		// Adding the variable only changes the Blueprint's description; compiling gives
		// GeneratedClass the property that callers look up.
		FKismetEditorUtilities::CompileBlueprint(Blueprint);
		return Blueprint;
	}
}

class BlueprintLoadOrderTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }
	FScopedTestProject Project;
};

TEST_F(BlueprintLoadOrderTest, AnInstanceReachedInsideAnotherLoadIsMadeOfItsClassLaidOut)
{
	UBlueprint* Thing = MakeBlueprintWithInt(TEXT("/Game/Load/BP_Thing"), UTestObject::StaticClass(), TEXT("Armor"), TEXT("7"));
	ASSERT_NE(Thing, nullptr);
	ASSERT_TRUE(SaveTestAsset(Thing));
	// Holder refers to Inst in another package, whose inner object is an instance of the Blueprint's class.
	UTestObject* Inst = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Load/Inst")), TEXT("Inst"), RF_Public | RF_Standalone);
	Inst->Target = NewObject<UObject>(Inst, Thing->GeneratedClass.Get(), TEXT("Thing"));
	// Armor has no C++ member, so it is reached through its property. The instance gets 9 against
	// a class default of 7, which lets the checks tell a loaded value from a default.
	const FIntProperty* Armor = CastField<FIntProperty>(Thing->GeneratedClass->FindPropertyByName(TEXT("Armor")));
	ASSERT_NE(Armor, nullptr);
	*Armor->ContainerPtrToValuePtr<int32>(Inst->Target.Get()) = 9;
	ASSERT_TRUE(SaveTestAsset(Inst));
	UTestObject* Holder = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Load/Holder")), TEXT("Holder"), RF_Public | RF_Standalone);
	Holder->Target = Inst;
	ASSERT_TRUE(SaveTestAsset(Holder));
	// With the packages unloaded, the load below has to read the saved files instead of finding
	// these objects in memory. The pointers made above are not used again after this loop.
	for (const TCHAR* Package : {TEXT("/Game/Load/Holder"), TEXT("/Game/Load/Inst"), TEXT("/Game/Load/BP_Thing")})
	{
		UnloadTestPackage(Package);
	}

	// The holder's load loads Inst's package, whose load loads the Blueprint's.
	const UTestObject* LoadedHolder = LoadObject<UTestObject>(nullptr, TEXT("/Game/Load/Holder.Holder"));
	ASSERT_NE(LoadedHolder, nullptr);
	const UTestObject* LoadedInst = Cast<UTestObject>(LoadedHolder->Target);
	ASSERT_NE(LoadedInst, nullptr);
	const UObject* LoadedThing = LoadedInst->Target;
	ASSERT_NE(LoadedThing, nullptr);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*LoadedThing->GetClass()->GetPathName())), "/Game/Load/BP_Thing.BP_Thing_C");
	// A class not laid out in time would give -1 here, and a lost instance value would give 7.
	EXPECT_EQ(IntValue(LoadedThing, TEXT("Armor")), 9);
	EXPECT_EQ(IntValue(LoadedThing->GetClass()->GetDefaultObject(), TEXT("Armor")), 7);
}

TEST_F(BlueprintLoadOrderTest, AParentWhoseVariableHoldsItsChildsClassLaysOutBeforeTheChild)
{
	UBlueprint* Base = MakeBlueprintWithInt(TEXT("/Game/Load/BP_Base"), UTestObject::StaticClass(), TEXT("Armor"), TEXT("7"));
	ASSERT_NE(Base, nullptr);
	// The child's class has to exist before the parent can have a variable of that type, so the
	// parent is compiled once before and once after it.
	UBlueprint* Derived = MakeBlueprintWithInt(TEXT("/Game/Load/BP_Derived"), Base->GeneratedClass.Get(), TEXT("Speed"), TEXT("3"));
	ASSERT_NE(Derived, nullptr);
	// The parent's variable of its child's class: loading the parent loads the child's package.
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Base, TEXT("Heir"), MakeTestPinType(UEdGraphSchema_K2::PC_Object, NAME_None, Derived->GeneratedClass.Get())));
	FKismetEditorUtilities::CompileBlueprint(Base);
	ASSERT_TRUE(SaveTestAsset(Base));
	ASSERT_TRUE(SaveTestAsset(Derived));
	UnloadTestPackage(TEXT("/Game/Load/BP_Base"));
	UnloadTestPackage(TEXT("/Game/Load/BP_Derived"));

	const UBlueprint* LoadedBase = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Load/BP_Base.BP_Base"));
	ASSERT_NE(LoadedBase, nullptr);
	// FindObject searches memory without loading, so this succeeds only if loading the parent
	// already brought the child in.
	const UBlueprint* LoadedDerived = FindObject<UBlueprint>(nullptr, TEXT("/Game/Load/BP_Derived.BP_Derived"));
	ASSERT_NE(LoadedDerived, nullptr) << "loaded with its parent";
	const UClass* DerivedClass = LoadedDerived->GeneratedClass.Get();
	ASSERT_NE(DerivedClass, nullptr);
	EXPECT_EQ(DerivedClass->GetSuperClass(), LoadedBase->GeneratedClass.Get());
	// A child's size includes its parent's properties; one laid out against an unfinished parent
	// could come out smaller.
	EXPECT_GE(DerivedClass->GetPropertiesSize(), LoadedBase->GeneratedClass->GetPropertiesSize());
	const UObject* Defaults = DerivedClass->GetDefaultObject();
	EXPECT_EQ(IntValue(Defaults, TEXT("Armor")), 7);
	EXPECT_EQ(IntValue(Defaults, TEXT("Speed")), 3);
	// Heir was added to the parent after the child was first compiled, so the child must inherit
	// the parent's final layout.
	EXPECT_NE(DerivedClass->FindPropertyByName(TEXT("Heir")), nullptr);
}
