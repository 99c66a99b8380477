// manage_blueprint's changes to what a Blueprint is: its interfaces, its parent class and its class defaults.

#include "BlueprintTools/OrlixAIManageBlueprintActions.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Blueprint/UserWidget.h"
#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAITemplateEdit.h"
#include "Engine/Blueprint.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"
#include "UObject/Interface.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"

namespace OrlixAIBlueprintClasses
{
	/** Probing loads: a miss is an answer here, not a problem worth a warning. */
	constexpr uint32 ProbeLoadFlags = LOAD_NoWarn | LOAD_Quiet;

	// Looks only among objects that already exist, so it reads nothing from disk, which is why the
	// resolvers below try it before any load. Path must be a full object path such as
	// '/Script/Engine.Actor'; a miss gives null.
	static UClass* FindClassInMemory(const FString& Path)
	{
		return FindObject<UClass>(nullptr, *Path);
	}

	// Loads the package when it is not in memory yet. StaticLoadClass also gives null for a class
	// that does not derive from BaseClass, so the caller receives either a fitting class or null.
	static UClass* LoadClassQuietly(UClass* BaseClass, const FString& Path)
	{
		return StaticLoadClass(BaseClass, nullptr, *Path, nullptr, ProbeLoadFlags);
	}

	// Checks twice: the load accepts only classes derived from UInterface, and the flag test then
	// drops any that is not marked as an interface.
	static UClass* LoadInterfaceClass(const FString& Path)
	{
		UClass* Class = LoadClassQuietly(UInterface::StaticClass(), Path);
		return Class && Class->HasAnyClassFlags(CLASS_Interface) ? Class : nullptr;
	}

	// Path names the asset here, not its class: '/Game/BP_Door.BP_Door' answers with the class
	// BP_Door_C. Null when the asset does not load or has no generated class.
	static UClass* LoadBlueprintClass(const FString& Path)
	{
		const UBlueprint* Blueprint = Cast<UBlueprint>(StaticLoadObject(UBlueprint::StaticClass(), nullptr, *Path, nullptr, ProbeLoadFlags));
		return Blueprint ? Blueprint->GeneratedClass.Get() : nullptr;
	}

	/** The interface class an add_interface or remove_interface text names: a class path, a Blueprint asset path or the Blueprint itself. */
	static UClass* ResolveInterfaceClassForManageBlueprint(const FString& Text)
	{
		if (UClass* InMemory = FindClassInMemory(Text))
		{
			return InMemory;
		}
		FString ObjectPath = Text;
		// Completes a bare asset path to an object path: '/Game/UI/BPI_Open' becomes
		// '/Game/UI/BPI_Open.BPI_Open'. A text with a dot, or outside '/Game/', is kept as it is.
		if (Text.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) && !Text.Contains(TEXT(".")))
		{
			FString AssetName;
			// Splits at the last slash, so folders earlier in the path never end up in the asset
			// name.
			Text.Split(TEXT("/"), nullptr, &AssetName, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
			ObjectPath = Text + TEXT(".") + AssetName;
		}
		// A Blueprint's generated class carries its asset's name plus '_C', so the example above
		// is looked up as '/Game/UI/BPI_Open.BPI_Open_C'. A text that already ends that way is not
		// given a second suffix.
		const FString ClassPath = ObjectPath.EndsWith(TEXT("_C"), ESearchCase::IgnoreCase) ? ObjectPath : ObjectPath + TEXT("_C");
		if (UClass* Loaded = LoadInterfaceClass(ClassPath))
		{
			return Loaded;
		}
		// The unchanged text comes second. This is how a native interface is loaded, since its
		// path has no '_C' form and the attempt above finds nothing for it.
		if (UClass* Loaded = LoadInterfaceClass(Text))
		{
			return Loaded;
		}
		if (UClass* Generated = LoadBlueprintClass(Text))
		{
			return Generated;
		}
		// The completed path is worth a try only when it differs from Text; otherwise the load
		// just above has already given the answer.
		return ObjectPath.Equals(Text, ESearchCase::IgnoreCase) ? nullptr : LoadBlueprintClass(ObjectPath);
	}

	/** The class a class-reference default names: a path, a short engine class name or a Blueprint. */
	static UClass* ResolveClassDefaultValue(const FString& Value)
	{
		// An empty value means 'no class' and gives null without a lookup. StoreClassReference
		// tells this null from a failed lookup by testing the text itself.
		if (Value.IsEmpty())
		{
			return nullptr;
		}
		if (UClass* Class = FindClassInMemory(Value))
		{
			return Class;
		}
		if (UClass* Class = LoadClassQuietly(UObject::StaticClass(), Value))
		{
			return Class;
		}
		// Without a dot or a slash the text cannot be a path, so it is taken as a short class
		// name: 'Pawn' is tried as '/Script/Engine.Pawn'.
		if (!Value.Contains(TEXT(".")) && !Value.Contains(TEXT("/")))
		{
			const FString EnginePath = TEXT("/Script/Engine.") + Value;
			if (UClass* Class = FindClassInMemory(EnginePath))
			{
				return Class;
			}
			if (UClass* Class = LoadClassQuietly(UObject::StaticClass(), EnginePath))
			{
				return Class;
			}
			// Reaches classes outside the Engine module by their short name. It searches across
			// packages, so it comes after the direct lookups.
			if (UClass* Class = UClass::TryFindTypeSlow<UClass>(Value))
			{
				return Class;
			}
		}
		if (const UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Value))
		{
			return Blueprint->GeneratedClass.Get();
		}
		// Last attempt for a Blueprint object path: '/Game/BP_Hero.BP_Hero' is loaded as
		// '/Game/BP_Hero.BP_Hero_C'. A text already ending in '_C' was loaded as it stands further
		// up, so it is not repeated.
		return Value.EndsWith(TEXT("_C"), ESearchCase::IgnoreCase) ? nullptr : LoadClassQuietly(UObject::StaticClass(), Value + TEXT("_C"));
	}

	// Accepts two spellings of the field. 'interface' wins when both hold text; an empty
	// 'interface' counts as absent and falls through to 'interface_path'.
	static FString ReadInterfaceText(const FJsonObject& Operation)
	{
		const FString Interface = OrlixAIBlueprintBatch::ReadString(Operation, TEXT("interface"));
		return Interface.IsEmpty() ? OrlixAIBlueprintBatch::ReadString(Operation, TEXT("interface_path")) : Interface;
	}

	/** Why Parent cannot become the Blueprint's parent class; empty when it can. */
	static FString WhyParentIsRefused(const UBlueprint* Blueprint, const UClass* Parent)
	{
		if (Blueprint->BlueprintType == BPTYPE_Interface || Blueprint->BlueprintType == BPTYPE_MacroLibrary)
		{
			return TEXT("interface and macro library Blueprints cannot be reparented");
		}
		// A Blueprint has a full and a skeleton class, and either may be null. IsChildOf is also
		// true for the class itself, so this refuses both the Blueprint's own class and everything
		// derived from it, which would close a circle in the inheritance.
		for (const UClass* Own : {static_cast<const UClass*>(Blueprint->GeneratedClass.Get()), static_cast<const UClass*>(Blueprint->SkeletonGeneratedClass.Get())})
		{
			if (Own && Parent->IsChildOf(Own))
			{
				return TEXT("a Blueprint cannot derive from itself");
			}
		}
		if (Parent->HasAnyClassFlags(CLASS_Interface))
		{
			return TEXT("an interface cannot be a parent class");
		}
		if (!FKismetEditorUtilities::CanCreateBlueprintOfClass(Parent))
		{
			return TEXT("Blueprints cannot derive from this class");
		}
		// Animation and Widget Blueprints get their final verdict in these two branches and never
		// reach the actor test below.
		if (Blueprint->IsA<UAnimBlueprint>())
		{
			return Parent->IsChildOf(UAnimInstance::StaticClass()) ? FString() : TEXT("an Animation Blueprint needs an AnimInstance class");
		}
		if (Blueprint->IsA<UWidgetBlueprint>())
		{
			return Parent->IsChildOf(UUserWidget::StaticClass()) ? FString() : TEXT("a Widget Blueprint needs a UserWidget class");
		}
		// The construction script is what marks an actor Blueprint here. The comparison refuses a
		// mismatch in either direction: a script with a non-Actor class, or no script with an
		// Actor class. Equal answers, such as a script and '/Script/Engine.Pawn', pass.
		const bool bActorBlueprint = Blueprint->SimpleConstructionScript != nullptr;
		if (bActorBlueprint != Parent->IsChildOf(AActor::StaticClass()))
		{
			return bActorBlueprint ? TEXT("an actor Blueprint needs an Actor class") : TEXT("this Blueprint is no actor and cannot become one");
		}
		return FString();
	}

	/**
	 * The default object of the generated class, where the class defaults live. A structural change earlier in the
	 * batch rebuilt only the skeleton, so a Blueprint with changes not compiled yet is compiled first, as the class
	 * defaults editor needs; quietly, since the batch compiles again and reports at its end.
	 */
	static UObject* GetClassDefaultObject(UBlueprint* Blueprint)
	{
		// The compile can replace the generated class and its default object, so callers must
		// fetch class, properties and defaults after this call and not keep older pointers across
		// it.
		if (Blueprint->Status == BS_Dirty)
		{
			FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::BatchCompile);
		}
		UClass* Generated = Blueprint->GeneratedClass.Get();
		// Passing true creates the default object when the class has none yet, so null here means
		// that there is no generated class.
		return Generated ? Generated->GetDefaultObject(true) : nullptr;
	}

	// Walks the class first and then its parents, so inherited properties are found too and the
	// most derived match wins. Case is ignored: 'defaultpawnclass' finds DefaultPawnClass.
	static FProperty* FindClassDefaultProperty(const UClass* Class, const FString& Name)
	{
		for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::IncludeSuper); It; ++It)
		{
			if (It->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** Whether the class defaults panel offers the property for editing: editable, not read-only, not for placed instances only. */
	static bool IsEditableClassDefault(const FProperty* Property)
	{
		return Property->HasAnyPropertyFlags(CPF_Edit) && !Property->HasAnyPropertyFlags(CPF_EditConst | CPF_DisableEditOnTemplate);
	}

	// GetCPPType hands back a container's name and its element part separately. An integer array
	// gives 'TArray' and '<int32>', joined here to 'TArray<int32>'.
	static FString PropertyTypeText(const FProperty* Property)
	{
		FString Extended;
		const FString Type = Property->GetCPPType(&Extended);
		return Type + Extended;
	}

	// Gives the value in the engine's text form, the counterpart of what ImportText_Direct reads
	// in SetClassDefault. No default value is passed, so there is nothing to shorten the text
	// against.
	static FString PropertyValueText(const FProperty* Property, UObject* Defaults)
	{
		FString Value;
		Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Defaults), nullptr, nullptr, 0);
		return Value;
	}

	/** The meta class of a hard or soft class reference; null for other properties. */
	static UClass* MetaClassOf(const FProperty* Property)
	{
		// SetClassDefault also uses a non-null answer as its test for a class reference.
		// Containers of classes are neither of these property kinds, so they go through the
		// ordinary text import instead.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			return ClassProperty->MetaClass;
		}
		if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		{
			return SoftClass->MetaClass;
		}
		return nullptr;
	}

	/** Writes a class reference; empty text when it worked, else why not. */
	static FString StoreClassReference(const FProperty* Property, UObject* Defaults, const FString& Value)
	{
		UClass* MetaClass = MetaClassOf(Property);
		UClass* Resolved = ResolveClassDefaultValue(Value);
		// Only a text that names something and resolves to nothing is an error. An empty text
		// arrives here with a null class, passes both checks and clears the reference.
		if (!Value.IsEmpty() && !Resolved)
		{
			return FString::Printf(TEXT("could not resolve class '%s'"), *OrlixAIRequestLimits::Quote(Value));
		}
		if (Resolved && MetaClass && !Resolved->IsChildOf(MetaClass))
		{
			return FString::Printf(TEXT("'%s' is not a %s"), *Resolved->GetName(), *MetaClass->GetName());
		}
		void* ValuePtr = Property->ContainerPtrToValuePtr<void>(Defaults);
		if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		{
			SoftClass->SetObjectPropertyValue(ValuePtr, Resolved);
		}
		else
		{
			// The cast is not tested because SetClassDefault calls this only when MetaClassOf gave
			// a class, which leaves a hard class reference once the soft kind is ruled out.
			// Another caller must keep to that.
			CastField<FClassProperty>(Property)->SetObjectPropertyValue(ValuePtr, Resolved);
		}
		return FString();
	}
}

namespace OrlixAIManageBlueprintActions
{
	using namespace OrlixAIBlueprintBatch;
	using namespace OrlixAIBlueprintClasses;

	bool AddInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Text = ReadInterfaceText(Operation);
		if (Text.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'interface_path' field is required for add_interface"));
		}
		const UClass* Interface = ResolveInterfaceClassForManageBlueprint(Text);
		if (!Interface)
		{
			return Fail(Result, TEXT("INTERFACE_NOT_FOUND"), FString::Printf(TEXT("Interface class not found: %s"), *Text),
				{TEXT("Use full class path like '/Script/Engine.UInterface' or Blueprint path like '/Game/BPI_Damageable'")});
		}
		// The engine reports one plain false whatever the cause, so the message can only suggest
		// the likely one.
		if (!FBlueprintEditorUtils::ImplementNewInterface(Blueprint, Interface->GetClassPathName()))
		{
			return Fail(Result, TEXT("INTERFACE_FAILED"),
				FString::Printf(TEXT("Failed to implement interface '%s' (class found but implementation failed \u2014 may already be implemented)"), *Text));
		}
		Succeed(Result);
		Result.SetStringField(TEXT("interface"), Text);
		return false;
	}

	// Resolves the text as AddInterface does and then falls back to the names of the interfaces
	// the Blueprint lists, so a short name such as 'BPI_Open_C' works here even when no path
	// lookup accepts it.
	bool RemoveInterface(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Text = ReadInterfaceText(Operation);
		if (Text.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'interface_path' field is required for remove_interface"));
		}
		const UClass* Interface = ResolveInterfaceClassForManageBlueprint(Text);
		if (!Interface)
		{
			Interface = LoadInterfaceClass(Text);
		}
		// The condition on Interface does two jobs: it skips the loop when a lookup above has
		// succeeded and ends it at the first match.
		for (int32 Index = Blueprint->ImplementedInterfaces.Num() - 1; !Interface && Index >= 0; --Index)
		{
			const UClass* Implemented = Blueprint->ImplementedInterfaces[Index].Interface.Get();
			if (Implemented && (Implemented->GetName().Equals(Text, ESearchCase::IgnoreCase) || Implemented->GetPathName().Equals(Text, ESearchCase::IgnoreCase)))
			{
				Interface = Implemented;
			}
		}
		// Collected before the outcome is known, because both failures below offer the list as
		// their suggestion. Entries whose interface class is null are left out.
		TArray<FString> Implemented;
		bool bImplemented = false;
		for (const FBPInterfaceDescription& Description : Blueprint->ImplementedInterfaces)
		{
			if (const UClass* Each = Description.Interface.Get())
			{
				Implemented.Add(Each->GetPathName());
				// Each is never null here, so an Interface that stayed unresolved cannot count as
				// implemented.
				bImplemented |= Each == Interface;
			}
		}
		const FString ImplementedList = FString::Printf(TEXT("Interfaces this Blueprint implements itself: %s"),
			Implemented.IsEmpty() ? TEXT("none") : *FString::Join(Implemented, TEXT(", ")));
		if (!Interface)
		{
			return Fail(Result, OrlixAIErrorCodes::InterfaceNotFound, FString::Printf(TEXT("Interface class not found: %s"), *Text), {ImplementedList});
		}
		if (!bImplemented)
		{
			// ImplementsInterface also looks at what the parent inherits. It separates an
			// interface that comes from above, which this Blueprint cannot drop, from one that is
			// not there at all.
			const bool bInherited = Blueprint->ParentClass && Blueprint->ParentClass->ImplementsInterface(Interface);
			return Fail(Result, OrlixAIErrorCodes::InterfaceNotFound,
				FString::Printf(TEXT("%s does not implement the interface %s itself%s"), *Blueprint->GetName(), *Interface->GetPathName(),
					bInherited ? TEXT(": its parent class does, and only the parent can remove it") : TEXT("")),
				{ImplementedList});
		}
		// The false tells the engine not to preserve the interface's functions as functions of the
		// Blueprint itself.
		FBlueprintEditorUtils::RemoveInterface(Blueprint, Interface->GetClassPathName(), false);
		Succeed(Result);
		Result.SetStringField(TEXT("interface"), Text);
		return false;
	}

	bool SetParentClass(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Path = ReadString(Operation, TEXT("parent_class_path"));
		if (Path.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'parent_class_path' field is required for set_parent_class"));
		}
		// The path is used as given, without the '_C' completion that interfaces get, so a
		// Blueprint parent is named by its class, as in '/Game/BP_Base.BP_Base_C'.
		UClass* Parent = FindClassInMemory(Path);
		if (!Parent)
		{
			Parent = LoadClassQuietly(UObject::StaticClass(), Path);
		}
		if (!Parent)
		{
			return Fail(Result, TEXT("CLASS_NOT_FOUND"), FString::Printf(TEXT("Parent class not found: %s"), *Path),
				{TEXT("Use full path like '/Script/Engine.Character' or '/Script/Engine.Pawn'")});
		}
		const FString Refusal = WhyParentIsRefused(Blueprint, Parent);
		if (!Refusal.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_PARENT_CLASS"), FString::Printf(TEXT("Cannot make '%s' the parent class: %s"), *Path, *Refusal));
		}
		// Modify records the old state for the undo step and so has to come before the assignment.
		// The nodes are refreshed after it, since they are to be rebuilt against the new parent.
		Blueprint->Modify();
		Blueprint->ParentClass = Parent;
		FBlueprintEditorUtils::RefreshAllNodes(Blueprint);
		Succeed(Result);
		Result.SetStringField(TEXT("parent_class"), Parent->GetPathName());
		return false;
	}

	bool SetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString PropertyText = ReadString(Operation, TEXT("property"));
		const FString Value = ReadString(Operation, TEXT("value"));
		if (PropertyText.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'property' field is required for set_class_default"));
		}
		// Has to precede the property lookup: it may compile the Blueprint, and a property found
		// before that could belong to a class layout that no longer exists.
		UObject* Defaults = GetClassDefaultObject(Blueprint);
		if (!Defaults)
		{
			return Fail(Result, TEXT("NO_CDO"), TEXT("Blueprint has no generated class yet \u2014 compile it first"));
		}
		const FProperty* Property = FindClassDefaultProperty(Blueprint->GeneratedClass.Get(), PropertyText);
		if (!Property)
		{
			return Fail(Result, TEXT("PROPERTY_NOT_FOUND"),
				FString::Printf(TEXT("Class-default property '%s' not found on '%s'"), *PropertyText, *Blueprint->GeneratedClass->GetName()),
				{TEXT("Use the C++ property name (e.g. DefaultPawnClass, PlayerControllerClass, HUDClass). inspect_class lists available properties.")});
		}
		// Only what the class defaults panel edits: the compile rebuilds the defaults and drops any other value.
		if (!IsEditableClassDefault(Property))
		{
			return Fail(Result, TEXT("PROPERTY_NOT_EDITABLE"),
				FString::Printf(TEXT("Class-default property '%s' of '%s' is not editable"), *Property->GetName(), *Blueprint->GeneratedClass->GetName()),
				{TEXT("Only properties that inspect_class flags EditAnywhere can be set as class defaults.")});
		}
		// Stands before Modify and the import, so a refused value ends the operation before
		// anything is written to the default object.
		if (!OrlixAIFiniteNumbers::IsImportedTextFinite(*Property, Value, Defaults))
		{
			return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("set_class_default '%s': %s"), *PropertyText, *OrlixAIFiniteNumbers::NonFiniteMessage(TEXT("value"))));
		}
		// Made before the value changes and used after it: Propagate runs only once the write has
		// succeeded, and the failure return below skips it. Keep it on this side of the write.
		const FOrlixAITemplateEdit Edit(Defaults);
		Defaults->Modify();
		FString Problem;
		// Class references take their own route so that the looser texts of
		// ResolveClassDefaultValue work, such as 'Pawn' or a Blueprint path, and so that the meta
		// class is checked. Everything else must be in the engine's import format.
		if (MetaClassOf(Property))
		{
			Problem = StoreClassReference(Property, Defaults, Value);
		}
		else if (!Property->ImportText_Direct(*Value, Property->ContainerPtrToValuePtr<void>(Defaults), Defaults, 0))
		{
			Problem = FString::Printf(TEXT("could not parse value '%s'"), *OrlixAIRequestLimits::Quote(Value));
		}
		if (!Problem.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("set_class_default '%s': %s"), *PropertyText, *Problem));
		}
		Edit.Propagate();
		Succeed(Result);
		Result.SetStringField(TEXT("property"), PropertyText);
		Result.SetStringField(TEXT("value"), OrlixAIRequestLimits::Quote(Value));
		return false;
	}

	// Works in two modes: with 'property' it reads that one value, and without it lists the
	// defaults that differ from the parent class. Either way GetClassDefaultObject may compile a
	// dirty Blueprint first, even though the operation only reads.
	bool GetClassDefault(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString PropertyText = ReadString(Operation, TEXT("property"));
		UObject* Defaults = GetClassDefaultObject(Blueprint);
		if (!Defaults)
		{
			return Fail(Result, TEXT("NO_CDO"), TEXT("Blueprint has no generated class yet \u2014 compile it first"));
		}
		const UClass* Generated = Blueprint->GeneratedClass.Get();
		if (!PropertyText.IsEmpty())
		{
			// No editability test follows, so this mode also reads properties that SetClassDefault
			// would refuse to write.
			const FProperty* Property = FindClassDefaultProperty(Generated, PropertyText);
			if (!Property)
			{
				return Fail(Result, TEXT("PROPERTY_NOT_FOUND"), FString::Printf(TEXT("Class-default property '%s' not found on '%s'"), *PropertyText, *Generated->GetName()),
					{TEXT("Use the C++ property name. inspect_class lists available properties; get_class_default without 'property' lists this Blueprint's modified defaults.")});
			}
			Succeed(Result);
			Result.SetStringField(TEXT("property"), PropertyText);
			Result.SetStringField(TEXT("type"), PropertyTypeText(Property));
			Result.SetStringField(TEXT("value"), PropertyValueText(Property, Defaults));
			return false;
		}

		UClass* ParentClass = Generated->GetSuperClass();
		UObject* ParentDefaults = ParentClass ? ParentClass->GetDefaultObject(true) : nullptr;
		TArray<TSharedPtr<FJsonValue>> Modified;
		int32 EditableCount = 0;
		for (TFieldIterator<FProperty> It(Generated, EFieldIteratorFlags::IncludeSuper); It; ++It)
		{
			const FProperty* Property = *It;
			// Asks for the edit flag alone, which is wider than IsEditableClassDefault: read-only
			// and instance-only properties are listed as well.
			if (!Property->HasAnyPropertyFlags(CPF_Edit))
			{
				continue;
			}
			// Counted before the comparison, so the total covers unchanged properties too. With 40
			// editable properties of which 3 differ, the reply lists 3 and reports 40.
			++EditableCount;
			// True when the parent class has the property too: one owned by AActor is inherited
			// below ACharacter, since ACharacter derives from AActor. One declared by the
			// Blueprint itself has no counterpart in the parent's defaults, so it must not be
			// compared there and is listed whatever its value.
			const bool bInherited = ParentDefaults && ParentClass->IsChildOf(Property->GetOwnerClass());
			if (bInherited && Property->Identical_InContainer(Defaults, ParentDefaults))
			{
				continue;
			}
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("property"), Property->GetName());
			Entry->SetStringField(TEXT("type"), PropertyTypeText(Property));
			Entry->SetStringField(TEXT("value"), PropertyValueText(Property, Defaults));
			Entry->SetBoolField(TEXT("declared_here"), !bInherited);
			Modified.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Succeed(Result);
		Result.SetArrayField(TEXT("modified_defaults"), Modified);
		Result.SetNumberField(TEXT("editable_property_count"), EditableCount);
		Result.SetStringField(TEXT("note"), TEXT("Only defaults differing from the parent class are listed; pass 'property' to read any specific one (inspect_class lists all names)."));
		return false;
	}
}
