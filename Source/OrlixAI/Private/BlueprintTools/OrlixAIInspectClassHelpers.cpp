/*
 * Translates between reflection data and the text used to describe it: a property becomes a short
 * type string, and a written class name becomes a UClass. The two directions are independent of
 * each other. Class resolution runs from cheap to costly, first looking among objects in memory,
 * then attempting quiet loads, and last searching by bare name. The first hit wins, so the order
 * of the attempts decides which class an ambiguous name gives.
 */
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"

#include "Engine/Blueprint.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	/** "Kind:Name" with the referenced type's plain name, or the bare kind when there is none. */
	FString InspectPinTypeWithName(const TCHAR* Kind, const UObject* Referenced)
	{
		// GetName has no C++ prefix, so a pointer to AActor reads "object:Actor".
		return Referenced ? FString::Printf(TEXT("%s:%s"), Kind, *Referenced->GetName()) : FString(Kind);
	}

	/** The script packages a short class name is tried under, in order; the empty prefix tries the name itself. */
	const TArray<FString>& InspectScriptPackagePrefixes()
	{
		// Built once and returned by reference. The empty prefix stands last, so a short name is
		// matched against the script packages before it is tried alone.
		static const TArray<FString> Prefixes = {TEXT("/Script/Engine."), TEXT("/Script/CoreUObject."), TEXT("/Script/UMG."), TEXT("/Script/AIModule."),
			TEXT("/Script/NavigationSystem."), TEXT("/Script/PhysicsCore."), TEXT("/Script/GameplayAbilities."), TEXT("/Script/EnhancedInput."),
			TEXT("/Script/Niagara."), FString()};
		return Prefixes;
	}

	// Looks in memory only. The false allows subclasses of UClass, so generated Blueprint classes
	// match as well as native ones.
	UClass* InspectFindLoadedClass(const FString& Path)
	{
		return Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Path, false));
	}

	/** A probing load: a name that is no class path is an expected miss, not a warning. */
	UClass* InspectLoadClass(const FString& Path)
	{
		return StaticLoadClass(UObject::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
	}

	// A name ending in "_C" already means the generated class. Any other is loaded as a Blueprint
	// asset and its generated class is taken. If that gives nothing, the suffix is added:
	// "/Game/BP_Door.BP_Door" becomes "/Game/BP_Door.BP_Door_C".
	UClass* InspectResolveGameAsset(const FString& Name)
	{
		if (Name.EndsWith(TEXT("_C"), ESearchCase::IgnoreCase))
		{
			return InspectLoadClass(Name);
		}
		const UBlueprint* Blueprint = Cast<UBlueprint>(StaticLoadObject(UBlueprint::StaticClass(), nullptr, *Name, nullptr, LOAD_NoWarn | LOAD_Quiet));
		// A Blueprint can exist without a generated class, in which case the suffixed name is
		// still tried.
		if (Blueprint && Blueprint->GeneratedClass)
		{
			return Blueprint->GeneratedClass;
		}
		return InspectLoadClass(Name + TEXT("_C"));
	}
}

namespace InspectClassHelpers
{
	FString PropertyToPinType(const FProperty* Property)
	{
		// Order matters: a derived kind takes the row of the first base kind listed (a class reference is an object reference).
		if (!Property)
		{
			return TEXT("unknown");
		}
		if (CastField<FBoolProperty>(Property))
		{
			return TEXT("bool");
		}
		// A byte property that carries an enum also reads "byte"; the enum row below is for
		// FEnumProperty.
		if (CastField<FByteProperty>(Property))
		{
			return TEXT("byte");
		}
		if (CastField<FIntProperty>(Property))
		{
			return TEXT("int");
		}
		if (CastField<FInt64Property>(Property))
		{
			return TEXT("int64");
		}
		if (CastField<FFloatProperty>(Property))
		{
			return TEXT("float");
		}
		if (CastField<FDoubleProperty>(Property))
		{
			return TEXT("double");
		}
		if (CastField<FStrProperty>(Property))
		{
			return TEXT("string");
		}
		if (CastField<FNameProperty>(Property))
		{
			return TEXT("name");
		}
		if (CastField<FTextProperty>(Property))
		{
			return TEXT("text");
		}
		// MetaClass is the bound of the reference, so TSubclassOf<AActor> gives "class:Actor".
		// PropertyClass would only say that the value is a class.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("class"), ClassProperty->MetaClass);
		}
		if (const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("object"), ObjectProperty->PropertyClass);
		}
		if (const FSoftObjectProperty* SoftProperty = CastField<FSoftObjectProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("softobject"), SoftProperty->PropertyClass);
		}
		if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("struct"), StructProperty->Struct);
		}
		if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("enum"), EnumProperty->GetEnum());
		}
		// Containers recurse into their element types, so an array of AActor pointers gives
		// "array<object:Actor>" and a TMap<FName, int32> gives "map<name, int>".
		if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			return FString::Printf(TEXT("array<%s>"), *PropertyToPinType(ArrayProperty->Inner));
		}
		if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
		{
			return FString::Printf(TEXT("set<%s>"), *PropertyToPinType(SetProperty->ElementProp));
		}
		if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
		{
			return FString::Printf(TEXT("map<%s, %s>"), *PropertyToPinType(MapProperty->KeyProp), *PropertyToPinType(MapProperty->ValueProp));
		}
		if (CastField<FDelegateProperty>(Property))
		{
			return TEXT("delegate");
		}
		// The base kind, which covers both inline and sparse multicast delegates.
		if (CastField<FMulticastDelegateProperty>(Property))
		{
			return TEXT("multicast_delegate");
		}
		if (const FInterfaceProperty* InterfaceProperty = CastField<FInterfaceProperty>(Property))
		{
			return InspectPinTypeWithName(TEXT("interface"), InterfaceProperty->InterfaceClass);
		}
		return TEXT("unknown");
	}

	UClass* ResolveClass(const FString& ClassName)
	{
		if (ClassName.StartsWith(TEXT("/Script/"), ESearchCase::IgnoreCase))
		{
			if (UClass* Found = InspectFindLoadedClass(ClassName))
			{
				return Found;
			}
		}
		// "Widget" misses under Engine and CoreUObject and is found as "/Script/UMG.Widget". A
		// name present in two packages resolves to the one listed first.
		for (const FString& Prefix : InspectScriptPackagePrefixes())
		{
			if (UClass* Found = InspectFindLoadedClass(Prefix + ClassName))
			{
				return Found;
			}
		}
		// Reached only after the lookups in memory have missed, because this may load a package.
		if (UClass* Loaded = InspectLoadClass(ClassName))
		{
			return Loaded;
		}
		// A path that names a Blueprint asset rather than its class misses above and is resolved
		// through the asset here.
		if (ClassName.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase))
		{
			if (UClass* FromAsset = InspectResolveGameAsset(ClassName))
			{
				return FromAsset;
			}
		}
		// Matches by name alone in any package, so the result depends on which classes happen to
		// be loaded. NoLogging keeps a miss silent.
		return Cast<UClass>(StaticFindFirstObject(UClass::StaticClass(), *ClassName, EFindFirstObjectOptions::NativeFirst, ELogVerbosity::NoLogging));
	}
}
