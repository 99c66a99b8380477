/*
 * Checks the runtime type information: classes, structures, enumerations, functions and their
 * properties, both those of C++ types and those built from a text catalogue. LoadTestCatalogue
 * loads the shared catalogue once per process, and tests then find its types by path and make
 * objects of them. ValueOf reaches properties that have no C++ member. Types stay registered after
 * a test ends, so tests that load a catalogue of their own use type names that appear nowhere
 * else. Each test that relies on the shared types calls the loader first, which lets it run alone
 * or in any order.
 */
#include "LogCapture.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace UE::CoreUObject::Private
{
	// Declared by hand, so the signature must match the definition it links to. The tests below
	// show the meaning of the result: false when the text does not parse, true when it does, even
	// if single entries were reported as errors and left out.
	bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);
}

namespace
{
	// Data types built on the test's C++ class, as the engine catalogue builds engine types on C++ ones.
	const TCHAR* const TestCatalogue = TEXT(R"(
Package /Script/OrlixTests
Enum ETestColour Regular
  Value TC_Red
  Value TC_Green 5 DisplayName="Green!"
End
Struct TestDataStruct
  Property Amount int Default=3
  Property Where struct:Vector Default=(X=1,Y=1,Z=1)
End
Class TestDataObject : TestObject
  Meta BlueprintType=true
  Property Speed float Flags=Edit,BlueprintVisible Default=600.0
  Meta ToolTip="How fast it goes"
  Property Data struct:TestDataStruct
  Property Items array<string>
  Property Lookup map<name,int>
  Property Colour enum:ETestColour Default=TC_Green
  Function Jump Flags=BlueprintCallable,Public
    Meta ToolTip="Jumps up"
    Param Height float Default=1.5
    Out Landed struct:Vector
    Return bool
  End
End
Class TestDataChild : TestDataObject
  Property Level int Default=2
End
Class TestDefaultsChild : TestDataObject
  Default Count=9
  Default Speed=42.5
  Default Items=("from the catalogue")
End
)");

	// Returns TestDataObject; callers that need another type ignore the result and look it up by
	// its own path.
	UClass* LoadTestCatalogue()
	{
		// A static local runs the load on the first call only, so the same types are not built
		// twice. The result is kept too: if the load fails, each later caller fails on the check
		// below as well.
		static bool bLoaded = UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TestCatalogue, TEXT("TestCatalogue"));
		EXPECT_TRUE(bLoaded);
		return FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDataObject"));
	}

	// Gives a reference into the object's own storage, so assigning to it changes the object. T
	// must be the type the property stores, because the address is simply cast: float for Speed,
	// but uint8 for the enumeration Colour.
	template <typename T>
	T& ValueOf(UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		// A misspelt name stops the run here instead of giving an address worked out from a null
		// property.
		check(Property);
		return *Property->ContainerPtrToValuePtr<T>(Object);
	}
}

TEST(Reflection, CataloguedClassesExtendANativeClassWithScriptProperties)
{
	UClass* DataClass = LoadTestCatalogue();
	ASSERT_NE(DataClass, nullptr);
	UClass* ChildClass = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDataChild"));
	ASSERT_NE(ChildClass, nullptr);
	EXPECT_TRUE(ChildClass->IsChildOf(UTestObject::StaticClass()));
	// False although UTestObject, further up the hierarchy, is a C++ class: only the class's own
	// code counts.
	EXPECT_FALSE(ChildClass->HasOwnNativeCode());

	// The class argument decides what is built, the template argument only the pointer type. Count
	// can thus be read as a C++ member while Speed and Level have to go through ValueOf.
	UTestObject* Object = NewObject<UTestObject>(GetTransientPackage(), ChildClass);
	// Left unchanged as a control, so that the writes to Object below would show here if the two
	// shared any storage.
	UTestObject* Other = NewObject<UTestObject>(GetTransientPackage(), ChildClass);
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->Count, 7) << "the C++ part is constructed by the native class";
	EXPECT_EQ(ValueOf<float>(Object, TEXT("Speed")), 600.0f) << "catalogue defaults reach instances";
	EXPECT_EQ(ValueOf<int32>(Object, TEXT("Level")), 2);
	// The catalogue names the default TC_Green, and the property must hold that enumerator's
	// value, 5, not its position, 1.
	EXPECT_EQ(ValueOf<uint8>(Object, TEXT("Colour")), 5);

	ValueOf<TArray<FString>>(Object, TEXT("Items")).Add(TEXT("only mine"));
	ValueOf<float>(Object, TEXT("Speed")) = 10.0f;
	EXPECT_TRUE(ValueOf<TArray<FString>>(Other, TEXT("Items")).IsEmpty()) << "script blocks are per object";
	EXPECT_EQ(ValueOf<float>(Other, TEXT("Speed")), 600.0f);

	FString Exported;
	// The Data property gives no default of its own. The 3 and the (1,1,1) come from the members
	// of TestDataStruct.
	DataClass->FindPropertyByName(TEXT("Data"))->ExportTextItem_InContainer(Exported, Object, nullptr, Object, PPF_None);
	EXPECT_EQ(Exported, TEXT("(Amount=3,Where=(X=1.000000,Y=1.000000,Z=1.000000))")) << "data structures take their member defaults";

	FProperty* Lookup = DataClass->FindPropertyByName(TEXT("Lookup"));
	// The key A appears twice. The third pair replaces the value 1 with 3 but A keeps the first
	// place, so the export begins with A and not with B.
	ASSERT_NE(Lookup->ImportText_InContainer(TEXT("((A, 1),(B, 2),(A, 3))"), Object, Object, PPF_None, GLog), nullptr);
	FString LookupText;
	Lookup->ExportTextItem_InContainer(LookupText, Object, nullptr, Object, PPF_None);
	EXPECT_EQ(LookupText, TEXT("((\"A\", 3),(\"B\", 2))")) << "data-defined maps keep insertion order and replace values";
}

TEST(Reflection, ACataloguedClassSetsItsOwnDefaultsOfInheritedNativeAndScriptProperties)
{
	LoadTestCatalogue();
	UClass* DefaultsClass = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDefaultsChild"));
	ASSERT_NE(DefaultsClass, nullptr);
	UTestObject* Object = NewObject<UTestObject>(GetTransientPackage(), DefaultsClass);
	ASSERT_NE(Object, nullptr);
	// The C++ constructor sets 7, as the parent object below confirms, so 9 shows that the
	// catalogue default is applied over the constructor's value.
	EXPECT_EQ(Object->Count, 9) << "a native member the C++ constructor set";
	EXPECT_EQ(ValueOf<float>(Object, TEXT("Speed")), 42.5f) << "a script property of the super class";
	EXPECT_EQ(ValueOf<TArray<FString>>(Object, TEXT("Items")), TArray<FString>{TEXT("from the catalogue")});
	// A Default line changes a value and declares nothing, so the lookup on the child must still
	// end at the C++ class that owns Count.
	EXPECT_EQ(DefaultsClass->FindPropertyByName(TEXT("Count"))->GetOwnerClass(), UTestObject::StaticClass()) << "no property of its own";

	// Made after the child's defaults were applied, so it would show 9 and 42.5 if the child had
	// written them into its super class.
	UTestObject* Parent = NewObject<UTestObject>(GetTransientPackage(), FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDataObject")));
	EXPECT_EQ(Parent->Count, 7) << "the super class keeps its defaults";
	EXPECT_EQ(ValueOf<float>(Parent, TEXT("Speed")), 600.0f);
}

TEST(Reflection, FieldsIterateOwnFirstThenInheritedWithMetadata)
{
	LoadTestCatalogue();
	UClass* ChildClass = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.TestDataChild"));
	TArray<FString> Names;
	// The range walks the class itself and then each super class in turn. Level belongs to
	// TestDataChild and Speed is the first property of TestDataObject, which gives the first two
	// names.
	for (FProperty* Property : TFieldRange<FProperty>(ChildClass))
	{
		Names.Add(Property->GetName());
	}
	ASSERT_GE(Names.Num(), 3);
	EXPECT_EQ(Names[0], TEXT("Level"));
	EXPECT_EQ(Names[1], TEXT("Speed"));
	EXPECT_TRUE(Names.Contains(TEXT("Count")));
	// Depends on Scratch being the last property UTestObject declares; one added after it in the
	// C++ class has to be named here instead.
	EXPECT_EQ(Names.Last(), TEXT("Scratch")) << "the native class's properties come last";

	FProperty* Speed = ChildClass->FindPropertyByName(TEXT("speed"));
	ASSERT_NE(Speed, nullptr) << "property names compare ignoring case";
	EXPECT_EQ(Speed->GetMetaData(TEXT("ToolTip")), TEXT("How fast it goes"));
	EXPECT_TRUE(Speed->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_EQ(Speed->GetOwnerClass()->GetName(), TEXT("TestDataObject"));

	UFunction* Jump = ChildClass->FindFunctionByName(TEXT("Jump"));
	ASSERT_NE(Jump, nullptr) << "functions are found through the super class";
	// The catalogue line gives only BlueprintCallable and Public. The native flag is added by the
	// loader, and the out-parameter flag follows from the function's outputs.
	EXPECT_TRUE(Jump->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Native | FUNC_HasOutParms));
	EXPECT_EQ(Jump->GetMetaData(TEXT("ToolTip")), TEXT("Jumps up"));
	// A parameter's default is kept as text in the function's metadata, under a key that ends in
	// the parameter's name, so it reads "1.5" and is not a float.
	EXPECT_EQ(Jump->GetMetaData(TEXT("CPP_Default_Height")), TEXT("1.5"));
	// Height, Landed and ReturnValue: the return value counts as a parameter.
	EXPECT_EQ(Jump->NumParms, 3);
	ASSERT_NE(Jump->GetReturnProperty(), nullptr);
	EXPECT_TRUE(Jump->GetReturnProperty()->IsA<FBoolProperty>());
	EXPECT_EQ(Jump->GetOwnerClass()->GetPathName(), TEXT("/Script/OrlixTests.TestDataObject"));
	TArray<FString> Params;
	for (TFieldIterator<FProperty> It(Jump); It; ++It)
	{
		// The suffix makes the flag part of the compared text. The return value carries
		// CPF_OutParm too, which is why it is expected with "(out)".
		Params.Add(It->GetName() + (It->HasAnyPropertyFlags(CPF_OutParm) ? TEXT("(out)") : TEXT("")));
	}
	EXPECT_EQ(FString::Join(Params, TEXT(",")), TEXT("Height,Landed(out),ReturnValue(out)"));
}

TEST(Reflection, EnumerationsKnowShortAndFullNames)
{
	LoadTestCatalogue();
	UEnum* Colour = FindObject<UEnum>(nullptr, TEXT("/Script/OrlixTests.ETestColour"));
	ASSERT_NE(Colour, nullptr);
	// The catalogue lists two values; the third entry is TC_MAX, whose value is one above the
	// highest, 5 + 1 = 6.
	EXPECT_EQ(Colour->NumEnums(), 3) << "a _MAX entry is appended";
	EXPECT_EQ(Colour->GetNameStringByIndex(2), TEXT("TC_MAX"));
	EXPECT_EQ(Colour->GetValueByIndex(2), 6);
	EXPECT_EQ(Colour->GetValueByNameString(TEXT("TC_Green")), 5);
	// ETestColour is declared Regular, so its names carry no "ETestColour::" prefix that could be
	// left off, and "Green" is only part of a name.
	EXPECT_EQ(Colour->GetValueByNameString(TEXT("Green")), INDEX_NONE) << "a regular enum has no short form";
	EXPECT_EQ(Colour->GetDisplayNameTextByValue(5).ToString(), TEXT("Green!"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Colour->GetDisplayNameTextByValue(0).ToString())), "TC Red") << "without a display name of its own, its name in words";

	UEnum* Mode = StaticEnum<ETestMode>();
	EXPECT_EQ(Mode->GetNameByValue(1), FName(TEXT("ETestMode::Walking")));
	EXPECT_EQ(Mode->GetNameStringByValue(1), TEXT("Walking"));
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("Running")), 2) << "enum class names are found by their short form";
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("ETestMode::Running")), 2);
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("Flying")), INDEX_NONE);
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("etestmode::RUNNING")), 2) << "names are found in any case";
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("running"), EGetByNameFlags::CaseSensitive), INDEX_NONE) << "unless the case is asked to match";
	EXPECT_EQ(Mode->GetValueByNameString(TEXT("Running"), EGetByNameFlags::CaseSensitive), 2);
	EXPECT_EQ(Colour->GetValueByNameString(TEXT("tc_green")), 5);
	// This C++ enumeration is called Type inside a namespace. Its full names start with the
	// namespace, ETestLegacy, and not with "Type".
	EXPECT_EQ(StaticEnum<ETestLegacy::Type>()->GetNameByValue(1), FName(TEXT("ETestLegacy::TL_Second")));
}

TEST(Reflection, SettingEnumeratorsAgainMakesEachFullNameAsSpeltUnderTheCurrentName)
{
	// One enumeration serves all the rows below, so their order matters. Names and renames carry
	// over: the e_pace set in the fifth row still leads the names in the namespaced rows after it.
	UEnum* Enum = NewObject<UEnum>(CreatePackage(TEXT("/Temp/ReflectionEnums")), TEXT("E_Speed"));
	using ECppForm = UEnum::ECppForm;
	const struct
	{
		const char* Why;
		// Null leaves the enumeration under the name it has from the rows before.
		const TCHAR* Rename;
		ECppForm Form;
		TArray<TPair<FName, int64>> Enumerators;
		// The entries after the call, the _MAX one included. Its value is the highest plus one: 4
		// after EP_Fast=3, and 8 once EPX=7 is added. EPX also shortens the common prefix to "EP",
		// which has no underscore, so the entry takes the enumeration's name instead.
		const TCHAR* Expected;
	} Cases[] = {
		{"namespaced names take the enumeration's name", nullptr, ECppForm::Namespaced, {{TEXT("Slow"), 0}, {TEXT("Fast"), 1}},
			TEXT("E_Speed::Slow=0 E_Speed::Fast=1 E_Speed::E_Speed_MAX=2")},
		{"the same names again", nullptr, ECppForm::Namespaced, {{TEXT("Slow"), 0}, {TEXT("Fast"), 1}}, TEXT("E_Speed::Slow=0 E_Speed::Fast=1 E_Speed::E_Speed_MAX=2")},
		{"a name in other letters shows as now spelt", nullptr, ECppForm::Namespaced, {{TEXT("SLOW"), 0}, {TEXT("Fast"), 1}},
			TEXT("E_Speed::SLOW=0 E_Speed::Fast=1 E_Speed::E_Speed_MAX=2")},
		{"after a rename the new name leads", TEXT("E_Pace"), ECppForm::Namespaced, {{TEXT("SLOW"), 0}, {TEXT("Fast"), 1}},
			TEXT("E_Pace::SLOW=0 E_Pace::Fast=1 E_Pace::E_Pace_MAX=2")},
		{"after a rename in other letters too", TEXT("e_pace"), ECppForm::EnumClass, {{TEXT("SLOW"), 0}, {TEXT("Fast"), 1}},
			TEXT("e_pace::SLOW=0 e_pace::Fast=1 e_pace::e_pace_MAX=2")},
		{"a common prefix up to an underscore names the _MAX entry", nullptr, ECppForm::Namespaced, {{TEXT("EP_Slow"), 0}, {TEXT("EP_Fast"), 3}},
			TEXT("e_pace::EP_Slow=0 e_pace::EP_Fast=3 e_pace::EP_MAX=4")},
		{"a prefix that loses its underscore does not", nullptr, ECppForm::Namespaced, {{TEXT("EP_Slow"), 0}, {TEXT("EP_Fast"), 3}, {TEXT("EPX"), 7}},
			TEXT("e_pace::EP_Slow=0 e_pace::EP_Fast=3 e_pace::EPX=7 e_pace::e_pace_MAX=8")},
		{"a _MAX entry given is kept, not doubled", nullptr, ECppForm::Namespaced, {{TEXT("EP_Slow"), 0}, {TEXT("EP_MAX"), 1}},
			TEXT("e_pace::EP_Slow=0 e_pace::EP_MAX=1")},
		{"regular names stand alone", nullptr, ECppForm::Regular, {{TEXT("EP_Slow"), 0}, {TEXT("EP_Fast"), 3}}, TEXT("EP_Slow=0 EP_Fast=3 EP_MAX=4")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		if (Case.Rename)
		{
			// Ends the test on failure, because the rows that follow expect the new name.
			ASSERT_TRUE(Enum->Rename(Case.Rename));
		}
		// Replaces the former list completely. Names that differ only in case compare equal as
		// FName, so the SLOW row would still show "Slow" if an earlier name were kept for being
		// equal.
		Enum->SetEnums(Case.Enumerators, Case.Form);
		TArray<FString> Entries;
		for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
		{
			Entries.Add(FString::Printf(TEXT("%s=%lld"), *Enum->GetNameByIndex(Index).ToString(), Enum->GetValueByIndex(Index)));
		}
		EXPECT_EQ(FString::Join(Entries, TEXT(" ")), Case.Expected);
	}
}

TEST(Reflection, DerivedClassesAndCastsFollowTheHierarchy)
{
	LoadTestCatalogue();
	TArray<UClass*> Derived;
	// Without a third argument the search goes down through all levels, so it finds TestDataChild,
	// a grandchild, but not the class that was asked about.
	GetDerivedClasses(UTestObject::StaticClass(), Derived);
	TArray<FString> Names;
	for (UClass* Class : Derived)
	{
		Names.Add(Class->GetName());
	}
	EXPECT_TRUE(Names.Contains(TEXT("TestDerivedObject")));
	EXPECT_TRUE(Names.Contains(TEXT("TestDataChild")));
	EXPECT_FALSE(Names.Contains(TEXT("TestObject")));
	TArray<UClass*> Direct;
	// With false only immediate children are returned. TestDataChild derives from TestDataObject
	// and has to be missing.
	GetDerivedClasses(UTestObject::StaticClass(), Direct, false);
	EXPECT_FALSE(Direct.ContainsByPredicate([](UClass* Class) { return Class->GetName() == TEXT("TestDataChild"); }));

	// Held as a plain UObject pointer, so the casts below must look at the object's actual class.
	UObject* Object = NewObject<UTestDerivedObject>();
	EXPECT_NE(Cast<UTestObject>(Object), nullptr);
	EXPECT_EQ(Cast<UTestDerivedObject>(NewObject<UTestObject>()), nullptr);
	// ExactCast wants the very class, and the object is of a derived one, so it gives null where
	// Cast above succeeds.
	EXPECT_EQ(ExactCast<UTestObject>(Object), nullptr);
	// The lookup takes a short name here and a full path in the next check, and the template
	// argument chooses the kind of type to find.
	EXPECT_EQ(UClass::TryFindTypeSlow<UClass>(TEXT("TestDerivedObject")), UTestDerivedObject::StaticClass());
	EXPECT_EQ(UClass::TryFindTypeSlow<UScriptStruct>(TEXT("/Script/CoreUObject.Vector")), TBaseStructure<FVector>::Get());
	EXPECT_EQ(UTestObject::StaticClass()->GetClassPathName().ToString(), TEXT("/Script/OrlixTests.TestObject"));
}

TEST(Reflection, CatalogueErrorsAreReportedWithTheirLine)
{
	FLogCapture Log;
	EXPECT_FALSE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TEXT("Class Broken : Object\n  Property X int\n"), TEXT("Broken")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("Broken(1): block without End")), 1);
	// The catalogue above has no Package line, so the class is looked for under /Script/Engine.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/Engine.Broken")), nullptr) << "nothing is made from a catalogue that does not parse";

	EXPECT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TEXT("Package /Script/OrlixTests\nClass Odd : TestObject\n  Property X nosuchtype\nEnd\n"), TEXT("Odd")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("Odd(3): unknown type 'nosuchtype'")), 1);

	// Both Default lines are reported, each with its own line number, so the first bad one does
	// not keep the second from being looked at.
	EXPECT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(
		TEXT("Package /Script/OrlixTests\nClass OddDefaults : TestObject\n  Default Nothing=1\n  Default\nEnd\n"), TEXT("OddDefaults")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("OddDefaults(3): 'Nothing' is no property of a super class")), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Error, TEXT("OddDefaults(4): a default needs Name=value")), 1);
}

TEST(Reflection, WhatACatalogueBuildsOnATypeOfAModuleNotYetLoadedWaitsForThatModule)
{
	// The test's own package is loaded; the later one is not, as SlateCore's is not before a module registers its types.
	FLogCapture Log;
	// Two things depend on LaterEvent: a function of an otherwise complete class, and a structure
	// that uses it as the element type of an array. The first holds back only that function, the
	// second the whole structure.
	EXPECT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TEXT(R"(
Package /Script/OrlixTests
Class WaitingUser : TestObject
  Function Plain Flags=BlueprintCallable,Public
    Param Amount int
  End
  Function TakesLater Flags=BlueprintCallable,Public
    Ref Event struct:LaterEvent Flags=ConstParm
  End
End
Struct WaitingHolder
  Property Inner array<struct:LaterEvent>
End
Package /Script/OrlixLaterTests
Struct LaterEvent
End
)"),
		TEXT("LaterCatalogue")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 0) << "nothing is built on a type that is not there yet";
	// Found before the later package exists and used again after it. TakesLater must therefore be
	// added to this same class object, not to a replacement.
	const UClass* User = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.WaitingUser"));
	ASSERT_NE(User, nullptr);
	EXPECT_NE(User->FindFunctionByName(TEXT("Plain")), nullptr) << "what needs no waiting type is built at once";
	EXPECT_EQ(User->FindFunctionByName(TEXT("TakesLater")), nullptr);
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/OrlixTests.WaitingHolder")), nullptr);

	// The later module registers its types: what waited is built, on them.
	CreatePackage(TEXT("/Script/OrlixLaterTests"))->SetPackageFlags(PKG_CompiledIn);
	ProcessNewlyLoadedUObjects();
	// The same capture has been open since the start, so this covers both the waiting and the
	// building.
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 0);
	const UScriptStruct* Later = FindObject<UScriptStruct>(nullptr, TEXT("/Script/OrlixLaterTests.LaterEvent"));
	ASSERT_NE(Later, nullptr);
	const UFunction* TakesLater = User->FindFunctionByName(TEXT("TakesLater"));
	ASSERT_NE(TakesLater, nullptr);
	const FStructProperty* Event = CastField<FStructProperty>(TakesLater->FindPropertyByName(TEXT("Event")));
	ASSERT_NE(Event, nullptr);
	// Compares pointers: the parameter must refer to the registered structure itself and not to a
	// placeholder of the same name.
	EXPECT_EQ(Event->Struct, Later);
	EXPECT_NE(User->FindFunctionByName(TEXT("Plain")), nullptr) << "the class keeps what it was built with";
	const UScriptStruct* Holder = FindObject<UScriptStruct>(nullptr, TEXT("/Script/OrlixTests.WaitingHolder"));
	ASSERT_NE(Holder, nullptr);
	EXPECT_NE(Holder->FindPropertyByName(TEXT("Inner")), nullptr);
}

TEST(Reflection, NullIsNotSetOnANonNullableObjectProperty)
{
	UObject* const Held = NewObject<UTestObject>();
	UObject* const Other = NewObject<UTestObject>();
	// With no owner and an offset of 0, the address of a local pointer can serve as the value and
	// as the container. That lets both setters be called on the same variable.
	const FObjectProperty NonNullable(FFieldVariant(), TEXT("Required"), RF_NoFlags, 0, CPF_NonNullable, UTestObject::StaticClass());
	const FObjectProperty Nullable(FFieldVariant(), TEXT("Optional"), RF_NoFlags, 0, CPF_None, UTestObject::StaticClass());
	UObject* Required = Held;
	UObject* Optional = Held;
	// Null is tried through both setters, by value address and by container, because either one
	// could let it through. The nullable property shows that the same call does clear a pointer
	// otherwise.
	NonNullable.SetObjectPropertyValue(&Required, nullptr);
	NonNullable.SetObjectPropertyValue_InContainer(&Required, nullptr);
	Nullable.SetObjectPropertyValue(&Optional, nullptr);
	EXPECT_EQ(Required, Held);
	EXPECT_EQ(Optional, nullptr);
	NonNullable.SetObjectPropertyValue_InContainer(&Required, Other);
	EXPECT_EQ(Required, Other) << "an object is set as on any property";
}

TEST(Reflection, AFunctionsAdvancedDisplayMarksItsParametersAsTheHeaderToolDoes)
{
	ASSERT_TRUE(UE::CoreUObject::Private::LoadNativeTypeCatalogueText(TEXT(R"(
Package /Script/OrlixTests
Class AdvancedDisplayOwner : TestObject
  Function LeavesTwo Flags=BlueprintCallable,Public
    Meta AdvancedDisplay=2
    Param A int
    Out B int
    Param C int
    Ref D int
    Return int
  End
  Function NamesTwo Flags=BlueprintCallable,Public
    Meta AdvancedDisplay=" c, B"
    Param A int
    Param B int
    Param C int
    Return int
  End
  Function LeavesNone Flags=BlueprintCallable,Public
    Meta AdvancedDisplay=0
    Param A int
  End
End
)"),
		TEXT("AdvancedDisplayCatalogue")));
	const UClass* Owner = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.AdvancedDisplayOwner"));
	ASSERT_NE(Owner, nullptr);
	// Advanced lists the marked parameters in declaration order, joined by spaces. For LeavesTwo
	// the count of 2 is used up by A and B, so C and D are marked; Return is left out although it
	// comes after them.
	const struct
	{
		const TCHAR* Function;
		const char* Advanced;
		const char* Why;
	} Cases[] = {
		{TEXT("LeavesTwo"), "C D", "a number leaves that many parameters, outputs among them, and marks the rest but the return value"},
		{TEXT("NamesTwo"), "B C", "a list marks the parameters it names, trimmed and in any letter case"},
		{TEXT("LeavesNone"), "", "no parameter is marked by a count of none"},
	};
	for (const auto& Case : Cases)
	{
		const UFunction* Function = Owner->FindFunctionByName(Case.Function);
		ASSERT_NE(Function, nullptr);
		TArray<FString> Marked;
		// Visits parameters as they are declared, which is why the metadata " c, B" is expected
		// back as "B C". The return value is visited as well, so a mark on it would show up.
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_AdvancedDisplay))
			{
				Marked.Add(It->GetName());
			}
		}
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Marked, TEXT(" ")))), Case.Advanced) << Case.Why;
	}
}
