/*
 * Registers a set of test classes from catalogue text and completes them in code.
 * LoadInspectTestClasses is the way in; its first call runs RegisterInspectTestClasses, which
 * fills in the text, hands it to the catalogue loader, looks the new classes up by path and adds
 * the interface entries to InspectTarget. The order matters, as the lookups find the classes only
 * after the loader has run.
 */
#include "InspectTestTypes.h"

#include "TestObjectTypes.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace UE::CoreUObject::Private
{
	// Declared by hand, so the namespace and signature here have to match the function's
	// definition for the program to link.
	bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);
}

namespace
{
	// {0} and {1}: tooltips of 200 and 201 characters.
	const TCHAR* const InspectTestCatalogue = TEXT(R"(
Package /Script/OrlixTests
Enum EInspectMood EnumClass
  Value Calm
  Value Angry
End
Enum EInspectLegacy Regular
  Value IL_One
  Value IL_Two
End
Delegate InspectSingle Single
  Param Value int
End
Delegate InspectMulti Multicast
  Param Value int
End
Class InspectMarker : Interface Flags=Interface,Abstract
End
Class InspectTarget : Object
  Meta BlueprintType=true
  Property Flag bool Flags=BlueprintVisible
  Property Small byte Flags=BlueprintVisible
  Property Legacy enum:EInspectLegacy Flags=BlueprintVisible
  Property Count int Flags=BlueprintVisible
  Property Big int64 Flags=BlueprintVisible
  Property Ratio float Flags=BlueprintVisible
  Property Precise double Flags=BlueprintVisible
  Property Label string Flags=BlueprintVisible
  Property Tag name Flags=BlueprintVisible
  Property Title text Flags=BlueprintVisible
  Property ActorClass class:Actor Flags=BlueprintVisible
  Property Target object:Actor Flags=BlueprintVisible
  Property SoftTarget softobject:Actor Flags=BlueprintVisible
  Property SoftActorClass softclass:Actor Flags=BlueprintVisible
  Property Where struct:Vector Flags=BlueprintVisible
  Property Mood enumclass:EInspectMood Flags=BlueprintVisible
  Property Points array<struct:Vector> Flags=BlueprintVisible
  Property Tags set<name> Flags=BlueprintVisible
  Property Scores map<name,int> Flags=BlueprintVisible
  Property OnSingle delegate:InspectSingle Flags=BlueprintVisible
  Property OnMulti multicastdelegate:InspectMulti Flags=BlueprintVisible,BlueprintAssignable
  Property Marker interface:InspectMarker Flags=BlueprintVisible
  Property Watched weakobject:Actor Flags=BlueprintVisible
  Property Health float Flags=Edit,BlueprintVisible,DisableEditOnInstance
    Meta Category=Stats
    Meta ToolTip={0}
  Property Armor float Flags=BlueprintVisible,BlueprintReadOnly,Net
    Meta Category="Stats|Defence"
    Meta ToolTip={1}
  Property Hidden int Flags=Edit
  Property Old int Flags=BlueprintVisible,Deprecated
  Function Heal Flags=BlueprintCallable,Public
    Meta Category=Stats
    Param Amount float
    Out Healed float
    Ref Notes array<string>
    Return bool
  End
  Function GetHealth Flags=BlueprintCallable,BlueprintPure,Public,Const
    Meta Category=Stats
    Meta ToolTip="Current health"
    Return float
  End
  Function OnWoken Flags=BlueprintEvent,Event,Public
    Param Source object:Actor
  End
  Function MakeTarget Flags=BlueprintCallable,Static,Public
    Return object:InspectTarget
  End
  Function InternalStep Flags=BlueprintCallable,Public
    Meta BlueprintInternalUseOnly=true
  End
  Function NativeOnly Flags=Public
  End
End
Class InspectTargetChild : InspectTarget
  Property Level int Flags=BlueprintVisible
  Function LevelUp Flags=BlueprintCallable,Public
  End
End
)");

	UClass* RegisterInspectTestClasses()
	{
		// The test module's package exists once one of its C++ classes is registered.
		UTestObject::StaticClass();
		// Health's tooltip becomes 200 times T and Armor's 201 times U, so they differ in letter
		// as well as length. Format treats numbers in braces as placeholders, which the rest of
		// the catalogue text must therefore avoid.
		const FString Text = FString::Format(InspectTestCatalogue, {FString::ChrN(200, TEXT('T')), FString::ChrN(201, TEXT('U'))});
		if (!UE::CoreUObject::Private::LoadNativeTypeCatalogueText(Text, TEXT("InspectTestCatalogue")))
		{
			return nullptr;
		}
		// The path joins the catalogue's Package line and Class line. Renaming either in the text
		// needs the same change here, or the lookup gives null.
		UClass* Target = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.InspectTarget"));
		UClass* Marker = FindObject<UClass>(nullptr, TEXT("/Script/OrlixTests.InspectMarker"));
		if (Target && Marker)
		{
			// The interface is attached here because the class's catalogue entry names only its
			// parent. If Marker were missing, Target would still be returned, but without either
			// interface entry.
			Target->Interfaces.Add(FImplementedInterface(Marker, 0, false));
			// An entry without a class, so that code walking Interfaces meets a null one after a
			// valid one.
			Target->Interfaces.Add(FImplementedInterface(nullptr, 0, false));
		}
		return Target;
	}
}

UClass* LoadInspectTestClasses()
{
	// The static runs the registration on the first call only; repeating it would add the
	// interface entries again. A null from a failed registration is kept too, so later calls
	// return null without another attempt.
	static UClass* const Target = RegisterInspectTestClasses();
	return Target;
}
