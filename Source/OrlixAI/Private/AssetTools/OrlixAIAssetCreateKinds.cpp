/*
 * Creates new editor assets from a request and answers with JSON data or an error code, message
 * and suggestions. GetKinds pairs each kind's name with the function that makes it, and that
 * function reads its own options from the request's arguments. Blueprints, widgets, materials and
 * animation assets are made by the asset tools with a configured factory, while structs and enums
 * get their package and registry entry by hand. The animation kinds share one function, which
 * finds its row in a second table and, unlike the others here, saves the asset itself. Each
 * creation runs inside an undo transaction.
 */
#include "AssetTools/OrlixAIAssetCreateKinds.h"

#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AimOffsetBlendSpace1D.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimComposite.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetToolsModule.h"
#include "BlueprintTools/OrlixAIInspectClassHelpers.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Dom/JsonValue.h"
#include "Engine/UserDefinedEnum.h"
#include "Factories/AimOffsetBlendSpaceFactory1D.h"
#include "Factories/AimOffsetBlendSpaceFactoryNew.h"
#include "Factories/AnimBlueprintFactory.h"
#include "Factories/AnimCompositeFactory.h"
#include "Factories/AnimMontageFactory.h"
#include "Factories/AnimSequenceFactory.h"
#include "Factories/BlendSpaceFactory1D.h"
#include "Factories/BlendSpaceFactoryNew.h"
#include "Factories/BlueprintFactory.h"
#include "Factories/MaterialFactoryNew.h"
#include "Factories/MaterialFunctionFactoryNew.h"
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/EnumEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Kismet2/StructureEditorUtils.h"
#include "Materials/Material.h"
#include "Materials/MaterialFunction.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIUtils.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIRequestLimits.h"
#include "StructUtils/UserDefinedStruct.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"
#include "WidgetBlueprint.h"
#include "WidgetBlueprintFactory.h"
#include "Server/OrlixAIToolHints.h"

// A failure sets these three members and leaves Data alone; the kind functions do the reverse on
// success.
FAssetCreateResult FAssetCreateResult::Fail(const FString& InErrorCode, const FString& InMessage, const TArray<FString>& InSuggestions)
{
	FAssetCreateResult Result;
	Result.ErrorCode = InErrorCode;
	Result.Message = InMessage;
	Result.Suggestions = InSuggestions;
	return Result;
}

namespace
{
	const TCHAR* const AssetCreateCheckLog = TEXT("Check the output log for details");

	/** The reply object every kind starts with: the new asset's object path and the kind's name. */
	TSharedPtr<FJsonObject> AssetCreateReplyHead(const UObject* Asset, const FString& AssetType)
	{
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		// GetPathName includes the object after the package, as in /Game/Props/BP_Door.BP_Door.
		// Asset must not be null, so callers test the creation first.
		Data->SetStringField(TEXT("asset_path"), Asset->GetPathName());
		Data->SetStringField(TEXT("asset_type"), AssetType);
		return Data;
	}

	// The default replaces a field that is absent or cannot be read as text. An empty text that
	// was sent is kept, not replaced.
	FString AssetCreateStringArg(const FJsonObject& Args, const TCHAR* Name, const TCHAR* Default)
	{
		FString Value;
		return Args.TryGetStringField(Name, Value) ? Value : FString(Default);
	}

	/** A factory for one creation, in the transient package. */
	template <typename TFactory>
	TFactory* AssetCreateNewFactory()
	{
		// The transient package is never saved, and nothing here holds on to the factory after the
		// creation, so garbage collection can reclaim it.
		return NewObject<TFactory>(GetTransientPackage(), TFactory::StaticClass());
	}

	// CreateAsset builds the package from folder and name and tells the asset registry about the
	// result, so kinds that come through here do not call AssetCreated themselves. It returns null
	// on failure, which each caller must test.
	UObject* AssetCreateThroughTools(const FAssetCreateRequest& Request, UClass* AssetClass, UFactory* Factory)
	{
		return FAssetToolsModule::GetModule().Get().CreateAsset(Request.Name, Request.Folder, AssetClass, Factory);
	}

	// Parent ends up as the function library base, the class named by parent_class, or null for an
	// interface. The text of parent_class is therefore ignored for interfaces and function
	// libraries, and the null keeps "parent_class" out of an interface's reply.
	FAssetCreateResult AssetCreateBlueprintKind(const FAssetCreateRequest& Request)
	{
		const FString ParentText = AssetCreateStringArg(Request.Args, TEXT("parent_class"), TEXT("Actor"));
		const FString BlueprintType = AssetCreateStringArg(Request.Args, TEXT("blueprint_type"), TEXT("normal"));
		const bool bInterface = BlueprintType.Equals(TEXT("interface"), ESearchCase::IgnoreCase);
		UClass* Parent = nullptr;
		if (BlueprintType.Equals(TEXT("function_library"), ESearchCase::IgnoreCase))
		{
			Parent = UBlueprintFunctionLibrary::StaticClass();
		}
		else if (!bInterface)
		{
			// The class is resolved before the transaction opens, so a refused parent leaves no
			// undo step.
			Parent = InspectClassHelpers::ResolveClass(ParentText);
			if (!Parent)
			{
				return FAssetCreateResult::Fail(TEXT("PARENT_CLASS_NOT_FOUND"), FString::Printf(TEXT("Could not resolve parent class: '%s'"), *ParentText),
					{TEXT("Use inspect_class to verify the class exists"), TEXT("Common classes: Actor, Character, Pawn, ActorComponent, PlayerController, GameModeBase")});
			}
		}

		// Lives until the function returns, so the creation and what follows it form one undo
		// step.
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Blueprint")));
		UBlueprintFactory* Factory = AssetCreateNewFactory<UBlueprintFactory>();
		// Parent is null here just for an interface, and the branch below then replaces this value
		// with UInterface.
		Factory->ParentClass = Parent ? Parent : AActor::StaticClass();
		if (bInterface)
		{
			Factory->BlueprintType = BPTYPE_Interface;
			Factory->ParentClass = UInterface::StaticClass();
		}
		else if (BlueprintType.Equals(TEXT("macro_library"), ESearchCase::IgnoreCase))
		{
			// A macro library keeps the parent resolved from parent_class; this branch changes the
			// Blueprint type alone.
			Factory->BlueprintType = BPTYPE_MacroLibrary;
		}
		UObject* Blueprint = AssetCreateThroughTools(Request, UBlueprint::StaticClass(), Factory);
		if (!Blueprint)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create Blueprint asset"), {AssetCreateCheckLog});
		}
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Blueprint, TEXT("Blueprint"));
		Result.Data->SetStringField(TEXT("blueprint_type"), BlueprintType);
		if (Parent)
		{
			Result.Data->SetStringField(TEXT("parent_class"), Parent->GetName());
		}
		Result.Data->SetStringField(TEXT("message"),
			FString::Printf(TEXT("Created Blueprint '%s'. Use %s to inspect it, then %s to add nodes."), *Request.Name, OrlixAIToolHints::ReadBlueprint.Get(),
				OrlixAIToolHints::WriteBlueprint.Get()));
		return Result;
	}

	/** Gives a new Widget Blueprint its root panel; returns the class name of the root it then has, or "none". */
	FString AssetCreateAddRootWidget(UWidgetBlueprint* Blueprint, UClass* RootClass)
	{
		UWidgetTree* Tree = Blueprint->WidgetTree;
		// A tree that already has a root keeps it, whatever RootClass asks for, and the reply
		// names the class of that root. Replacing it would drop what the factory put there.
		if (Tree && Tree->RootWidget)
		{
			return Tree->RootWidget->GetClass()->GetName();
		}
		// A null RootClass means the request asked for "none", so the tree is left empty and no
		// extra compile is needed.
		if (!RootClass || !Tree)
		{
			return TEXT("none");
		}
		FString Reported = TEXT("none");
		// Modify has to precede the change to RootWidget, or undo would have no earlier state of
		// the tree to return to.
		Tree->Modify();
		if (UWidget* Root = Tree->ConstructWidget<UWidget>(RootClass))
		{
			// Without this flag, later edits to the root widget itself would not be recorded for
			// undo.
			Root->SetFlags(RF_Transactional);
			Tree->RootWidget = Root;
			// The Widget Blueprint keeps an id for each widget variable name and its compiler
			// expects one for the root, so the name is registered before the compile below.
			Blueprint->OnVariableAdded(Root->GetFName());
			Reported = RootClass->GetName();
		}
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
		// Compiling comes after the root is in place, so that the generated class includes it.
		FKismetEditorUtilities::CompileBlueprint(Blueprint);
		return Reported;
	}

	FAssetCreateResult AssetCreateWidgetBlueprintKind(const FAssetCreateRequest& Request)
	{
		const FString ParentText = AssetCreateStringArg(Request.Args, TEXT("parent_class"), TEXT("UserWidget"));
		UClass* Parent = InspectClassHelpers::ResolveClass(ParentText);
		// Refuses both a name that resolves to nothing and a class outside the UserWidget
		// hierarchy, such as Actor.
		if (!Parent || !Parent->IsChildOf(UUserWidget::StaticClass()))
		{
			return FAssetCreateResult::Fail(TEXT("PARENT_CLASS_NOT_FOUND"), FString::Printf(TEXT("Could not resolve '%s' as a UserWidget subclass"), *ParentText),
				{TEXT("Widget Blueprint parents must derive from UserWidget"), TEXT("Omit parent_class to use UserWidget")});
		}
		const FString RootText = AssetCreateStringArg(Request.Args, TEXT("root_widget"), TEXT("CanvasPanel"));
		// Stays null just when "none" was asked for; a root name that cannot be used returns an
		// error before the asset is made. AssetCreateAddRootWidget relies on that meaning.
		UClass* RootClass = nullptr;
		if (!RootText.Equals(TEXT("none"), ESearchCase::IgnoreCase))
		{
			TArray<FString> Candidates;
			RootClass = OrlixAIUtils::ResolveWidgetClass(RootText, &Candidates);
			// A class can resolve and still be refused: TextBlock is a widget but not a panel, so
			// it could not hold the children added later. Any candidates the resolver gathered
			// become "Did you mean" suggestions.
			if (!RootClass || !RootClass->IsChildOf(UPanelWidget::StaticClass()))
			{
				TArray<FString> Suggestions = {
					TEXT("root_widget must be a panel widget class (CanvasPanel, VerticalBox, HorizontalBox, Overlay, GridPanel...) or \"none\"")};
				for (const FString& Candidate : Candidates)
				{
					Suggestions.Add(FString::Printf(TEXT("Did you mean '%s'?"), *Candidate));
				}
				return FAssetCreateResult::Fail(TEXT("INVALID_ROOT_WIDGET"), FString::Printf(TEXT("Could not resolve '%s' as a panel widget class"), *RootText),
					Suggestions);
			}
		}

		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Widget Blueprint")));
		UWidgetBlueprintFactory* Factory = AssetCreateNewFactory<UWidgetBlueprintFactory>();
		Factory->ParentClass = Parent;
		// The cast makes one null test cover both a failed creation and an asset of another class.
		UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(AssetCreateThroughTools(Request, UWidgetBlueprint::StaticClass(), Factory));
		if (!Blueprint)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create Widget Blueprint asset"), {AssetCreateCheckLog});
		}
		// The reply uses the root the tree really has, which can differ from root_widget when the
		// tree already had one.
		const FString ReportedRoot = AssetCreateAddRootWidget(Blueprint, RootClass);
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Blueprint, TEXT("WidgetBlueprint"));
		Result.Data->SetStringField(TEXT("parent_class"), Parent->GetName());
		Result.Data->SetStringField(TEXT("root_widget"), ReportedRoot);
		Result.Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Created Widget Blueprint '%s'. Use %s to inspect the tree, edit_widget to add ")
			TEXT("widgets, and the standard graph tools for its event graph."), *Request.Name, OrlixAIToolHints::ReadWidget.Get()));
		return Result;
	}

	FAssetCreateResult AssetCreateMaterialKind(const FAssetCreateRequest& Request)
	{
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Material")));
		UObject* Material = AssetCreateThroughTools(Request, UMaterial::StaticClass(), AssetCreateNewFactory<UMaterialFactoryNew>());
		if (!Material)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create Material asset"), {AssetCreateCheckLog});
		}
		// Marks the package as needing a save; this function does not write it to disk.
		Material->MarkPackageDirty();
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Material, TEXT("Material"));
		Result.Data->SetStringField(TEXT("message"), TEXT("Created Material. Build the graph with create_material_expression + edit_material (connect to ")
			TEXT("BaseColor/Roughness/Normal/\u2026), then compile_material. Use manage_material to set shading model (e.g. Unlit) or blend mode."));
		return Result;
	}

	// Follows the same steps as the material kind, with its own class, factory and hint.
	FAssetCreateResult AssetCreateMaterialFunctionKind(const FAssetCreateRequest& Request)
	{
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Material Function")));
		UObject* Function = AssetCreateThroughTools(Request, UMaterialFunction::StaticClass(), AssetCreateNewFactory<UMaterialFunctionFactoryNew>());
		if (!Function)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create Material Function asset"), {AssetCreateCheckLog});
		}
		Function->MarkPackageDirty();
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Function, TEXT("MaterialFunction"));
		Result.Data->SetStringField(TEXT("message"), TEXT("Created Material Function. Add FunctionInput/FunctionOutput + logic via create_material_expression ")
			TEXT("(in-material-function authoring), then call it from a material."));
		return Result;
	}

	/** A refusal of a list longer than its cap, or an empty text when it is within it; checked before anything is made. */
	FString AssetCreateListOverCap(const FAssetCreateRequest& Request, const TCHAR* Field, int32 Max)
	{
		const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
		// TryGetArrayField comes first, so List is read just when it was set. A missing field
		// counts as within the cap, and so does a list of exactly Max elements.
		return Request.Args.TryGetArrayField(Field, List) && List->Num() > Max ? OrlixAIRequestLimits::TooManyMessage(Field, List->Num(), Max) : FString();
	}

	/**
	 * The refusal of the first name in the list field that may not be made (hidden characters, past the engine's
	 * length), or an empty text. NameField picks the name out of an object element; null when the elements are the
	 * names themselves.
	 */
	FString AssetCreateRefusedListName(const FAssetCreateRequest& Request, const TCHAR* ListField, const TCHAR* NameField, const TCHAR* What)
	{
		const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
		if (!Request.Args.TryGetArrayField(ListField, List))
		{
			return FString();
		}
		for (const TSharedPtr<FJsonValue>& Element : *List)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			FString Name;
			// With a NameField the element must be an object, and the short-circuit keeps Object
			// from being dereferenced unless TryGetObject set it. Null elements, elements of the
			// other shape and objects without a readable name are passed over here rather than
			// refused.
			if (Element.IsValid() && (NameField ? Element->TryGetObject(Object) && (*Object)->TryGetStringField(NameField, Name) : Element->TryGetString(Name)))
			{
				if (const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(Name, What); !Refusal.IsEmpty())
				{
					return Refusal;
				}
			}
		}
		return FString();
	}

	// Two levels of refusal: too many fields or a refused name rejects the whole request before a
	// package exists, while a bad type drops that one field and is reported in its item of the
	// reply.
	FAssetCreateResult AssetCreateStructKind(const FAssetCreateRequest& Request)
	{
		if (const FString Refusal = AssetCreateListOverCap(Request, TEXT("fields"), OrlixAIRequestLimits::MaxStructFields); !Refusal.IsEmpty())
		{
			return FAssetCreateResult::Fail(OrlixAIErrorCodes::TooManyEntries, Refusal);
		}
		if (const FString Refusal = AssetCreateRefusedListName(Request, TEXT("fields"), TEXT("name"), TEXT("field name")); !Refusal.IsEmpty())
		{
			return FAssetCreateResult::Fail(OrlixAIErrorCodes::InvalidName, Refusal);
		}
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Struct")));
		UPackage* Package = CreatePackage(*Request.PackageName);
		if (!Package)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create package for struct"));
		}
		// RF_Public lets other packages refer to the struct; RF_Standalone keeps it alive while
		// nothing refers to it yet.
		UUserDefinedStruct* Struct = FStructureEditorUtils::CreateUserDefinedStruct(Package, FName(*Request.Name), RF_Public | RF_Standalone);
		if (!Struct)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create User Defined Struct"));
		}
		// Gets one item for each element that is an object, accepted or refused. Other elements
		// are skipped and not counted in the message.
		TArray<TSharedPtr<FJsonValue>> Items;
		const TArray<TSharedPtr<FJsonValue>>* Fields = nullptr;
		if (Request.Args.TryGetArrayField(TEXT("fields"), Fields))
		{
			for (const TSharedPtr<FJsonValue>& FieldValue : *Fields)
			{
				const TSharedPtr<FJsonObject>* Field = nullptr;
				if (!FieldValue.IsValid() || !FieldValue->TryGetObject(Field))
				{
					continue;
				}
				const FString FieldName = AssetCreateStringArg(**Field, TEXT("name"), TEXT(""));
				const FString TypeText = AssetCreateStringArg(**Field, TEXT("type"), TEXT(""));
				FString TypeError;
				const FEdGraphPinType PinType = OrlixAIUtils::ParsePinTypeString(TypeText, &TypeError);
				TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
				Item->SetStringField(TEXT("name"), OrlixAIRequestLimits::Quote(FieldName));
				// An empty TypeError is the sign that parsing worked, so PinType is used just past
				// this test.
				if (!TypeError.IsEmpty())
				{
					Item->SetStringField(TEXT("error"), FString::Printf(TEXT("Invalid type '%s': %s"), *OrlixAIRequestLimits::Quote(TypeText), *TypeError));
					Items.Add(MakeShared<FJsonValueObject>(Item));
					continue;
				}
				// The structure editor's rule: no member whose type holds the structure, which would make its value endless.
				FString TypeRefusal;
				// The rule is tested first and AddVariable runs only if it passes. If AddVariable
				// itself refuses, TypeRefusal is still empty and the general wording is used.
				if (!FStructureEditorUtils::CanHaveAMemberVariableOfType(Struct, PinType, &TypeRefusal) || !FStructureEditorUtils::AddVariable(Struct, PinType))
				{
					Item->SetStringField(TEXT("error"), FString::Printf(TEXT("Type '%s' refused: %s"), *OrlixAIRequestLimits::Quote(TypeText),
						TypeRefusal.IsEmpty() ? TEXT("a structure member cannot have this type") : *TypeRefusal));
					Items.Add(MakeShared<FJsonValueObject>(Item));
					continue;
				}
				// AddVariable returns no handle to the member, but appends its description, so the
				// new one is the last. The GUID is copied out because the calls below find the
				// member by it, and a reference into the description array need not outlive edits
				// to the struct.
				const FStructVariableDescription& Added = FStructureEditorUtils::GetVarDesc(Struct).Last();
				const FGuid VarGuid = Added.VarGuid;
				// AddVariable takes no name, so the member is first added under a generated one
				// and then renamed.
				FStructureEditorUtils::RenameVariable(Struct, VarGuid, FieldName);
				FString DefaultValue;
				// Without default_value the member keeps the default it was added with.
				if ((*Field)->TryGetStringField(TEXT("default_value"), DefaultValue))
				{
					FStructureEditorUtils::ChangeVariableDefaultValue(Struct, VarGuid, DefaultValue);
				}
				Item->SetStringField(TEXT("type"), OrlixAIRequestLimits::Quote(TypeText));
				Items.Add(MakeShared<FJsonValueObject>(Item));
			}
			// Runs once after the loop, so the struct is compiled with its final names and
			// defaults before it is announced to the registry.
			FStructureEditorUtils::CompileStructure(Struct);
		}
		// The struct did not come from the asset tools, so the registry has to be told here;
		// otherwise the content browser would not learn of the new asset.
		FAssetRegistryModule::AssetCreated(Struct);
		Struct->MarkPackageDirty();
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Struct, TEXT("UserDefinedStruct"));
		Result.Data->SetArrayField(TEXT("fields"), Items);
		// Refused items are recognised by their "error" field. With three fields and one bad type,
		// Items holds 3 and Refused becomes 1, so the message says "2 of 3 fields".
		int32 Refused = 0;
		for (const TSharedPtr<FJsonValue>& Item : Items)
		{
			Refused += Item->AsObject()->HasField(TEXT("error")) ? 1 : 0;
		}
		Result.Data->SetStringField(TEXT("message"), Refused == 0
			? FString::Printf(TEXT("Created struct '%s' with %d fields. Compiled successfully."), *Request.Name, Items.Num())
			: FString::Printf(TEXT("Created struct '%s' with %d of %d fields; the others were refused, each with its error."), *Request.Name, Items.Num() - Refused,
				  Items.Num()));
		return Result;
	}

	FAssetCreateResult AssetCreateEnumKind(const FAssetCreateRequest& Request)
	{
		if (const FString Refusal = AssetCreateListOverCap(Request, TEXT("entries"), OrlixAIRequestLimits::MaxEnumEntries); !Refusal.IsEmpty())
		{
			return FAssetCreateResult::Fail(OrlixAIErrorCodes::TooManyEntries, Refusal);
		}
		// The null NameField tells the check that the entries are plain texts, not objects. As
		// with structs, one refused name rejects the whole request before anything is made.
		if (const FString Refusal = AssetCreateRefusedListName(Request, TEXT("entries"), nullptr, TEXT("entry")); !Refusal.IsEmpty())
		{
			return FAssetCreateResult::Fail(OrlixAIErrorCodes::InvalidName, Refusal);
		}
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Enum")));
		UPackage* Package = CreatePackage(*Request.PackageName);
		if (!Package)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create package for enum"));
		}
		// The editor utility returns the base enum type, hence the cast before the null test.
		UUserDefinedEnum* Enum = Cast<UUserDefinedEnum>(FEnumEditorUtils::CreateUserDefinedEnum(Package, FName(*Request.Name), RF_Public | RF_Standalone));
		if (!Enum)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), TEXT("Failed to create User Defined Enum"));
		}
		// Empty entries are skipped and use up no index, so each reported index is the enumerator set.
		TArray<TSharedPtr<FJsonValue>> Items;
		const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
		if (Request.Args.TryGetArrayField(TEXT("entries"), Entries))
		{
			for (const TSharedPtr<FJsonValue>& EntryValue : *Entries)
			{
				FString Entry;
				// Null elements and ones that cannot be read as text are passed over just like
				// empty ones. For ["Red", "", "Blue"] the reply gives Red index 0 and Blue index
				// 1.
				if (!EntryValue.IsValid() || !EntryValue->TryGetString(Entry) || Entry.IsEmpty())
				{
					continue;
				}
				const int32 Index = Items.Num();
				if (Index > 0)
				{
					FEnumEditorUtils::AddNewEnumeratorForUserDefinedEnum(Enum);
				}
				FEnumEditorUtils::SetEnumeratorDisplayName(Enum, Index, FText::FromString(Entry));
				TSharedPtr<FJsonObject> Item = MakeShared<FJsonObject>();
				Item->SetStringField(TEXT("name"), OrlixAIRequestLimits::Quote(Entry));
				Item->SetNumberField(TEXT("index"), Index);
				Items.Add(MakeShared<FJsonValueObject>(Item));
			}
		}
		bool bBitFlags = false;
		// The result of the call is ignored on purpose: a missing field leaves the flag false, and
		// the reply mentions is_bitflags just when it is true.
		Request.Args.TryGetBoolField(TEXT("is_bitflags"), bBitFlags);
		if (bBitFlags)
		{
			FEnumEditorUtils::SetEnumeratorBitflagsTypeState(Enum, true);
		}
		// Needed for the same reason as with structs: this enum was made without the asset tools,
		// which would have registered it.
		FAssetRegistryModule::AssetCreated(Enum);
		Enum->MarkPackageDirty();
		FAssetCreateResult Result;
		Result.Data = AssetCreateReplyHead(Enum, TEXT("UserDefinedEnum"));
		Result.Data->SetArrayField(TEXT("entries"), Items);
		if (bBitFlags)
		{
			Result.Data->SetBoolField(TEXT("is_bitflags"), true);
		}
		Result.Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Created enum '%s' with %d entries."), *Request.Name, Items.Num()));
		return Result;
	}

	/** One animation kind: its name as the table writes it, its asset class and the hint of its reply. */
	struct FAssetCreateAnimationKind
	{
		const TCHAR* Name;
		// A pointer to StaticClass rather than its result, so the class is asked for when an asset
		// is made and not while the table is built.
		UClass* (*AssetClass)();
		// Made from one text or, for AnimBlueprint, from two that name different tools; Get
		// supplies the one that ends the reply's message.
		FOrlixAIToolHint Hint;
	};

	// Shared by the four blend space and aim offset rows, which are set up with the same
	// operations.
	const TCHAR* const AssetCreateBlendSpaceHint = TEXT("Configure axes (set_axis) then place samples (add_sample) with manage_animation.");

	// Matches the name ignoring case and returns null for one that is not in the table. The table
	// is static, so the returned pointer stays valid after the call.
	const FAssetCreateAnimationKind* AssetCreateFindAnimationKind(const FString& AssetType)
	{
		static const FAssetCreateAnimationKind Kinds[] = {
			{TEXT("AnimBlueprint"), &UAnimBlueprint::StaticClass,
				{TEXT("Author its AnimGraph with read_blueprint/write_blueprint/insert_node and manage_state_machine (discover_tools \"blueprint_tools\")."),
					TEXT("Author its AnimGraph with describe_graph/inject_t3d/insert_node and manage_state_machine.")}},
			{TEXT("AnimMontage"), &UAnimMontage::StaticClass, TEXT("Edit with manage_animation: add_slot_track, add_segment, add_section, set_sync_group, add_notify.")},
			{TEXT("AnimComposite"), &UAnimComposite::StaticClass, TEXT("Edit with manage_animation: add_segment, add_notify.")},
			{TEXT("BlendSpace"), &UBlendSpace::StaticClass, AssetCreateBlendSpaceHint},
			{TEXT("BlendSpace1D"), &UBlendSpace1D::StaticClass, AssetCreateBlendSpaceHint},
			{TEXT("AimOffsetBlendSpace"), &UAimOffsetBlendSpace::StaticClass, AssetCreateBlendSpaceHint},
			{TEXT("AimOffsetBlendSpace1D"), &UAimOffsetBlendSpace1D::StaticClass, AssetCreateBlendSpaceHint},
			{TEXT("AnimSequence"), &UAnimSequence::StaticClass, TEXT("Empty 1-frame sequence. Add notifies with manage_animation (add_notify).")},
		};
		for (const FAssetCreateAnimationKind& Kind : Kinds)
		{
			if (AssetType.Equals(Kind.Name, ESearchCase::IgnoreCase))
			{
				return &Kind;
			}
		}
		return nullptr;
	}

	/** The kind's factory with its settings; the checks that need the transaction run here. */
	FAssetCreateResult AssetCreateMakeAnimationFactory(const FAssetCreateRequest& Request, const FAssetCreateAnimationKind& Kind, USkeleton* Skeleton, bool bTemplate,
		UFactory*& OutFactory)
	{
		// OutFactory is the sign of success: each branch sets it before returning an empty result,
		// and each refusal returns with it still null. The comparisons below use the table's
		// spelling of the name, so the casing of the request does not matter.
		const FString KindName = Kind.Name;
		if (KindName == TEXT("AnimBlueprint"))
		{
			const FString ParentText = AssetCreateStringArg(Request.Args, TEXT("parent_class"), TEXT("AnimInstance"));
			UClass* Parent = InspectClassHelpers::ResolveClass(ParentText);
			// A parent that cannot be resolved falls back to AnimInstance. The refusal below is
			// for a class that does resolve but is of another kind, such as Actor.
			Parent = Parent ? Parent : UAnimInstance::StaticClass();
			if (!Parent->IsChildOf(UAnimInstance::StaticClass()))
			{
				return FAssetCreateResult::Fail(TEXT("PARENT_CLASS_INVALID"), FString::Printf(TEXT("Anim Blueprint parent '%s' must derive from AnimInstance"), *ParentText),
					{TEXT("Omit parent_class to use AnimInstance")});
			}
			UAnimBlueprintFactory* Factory = AssetCreateNewFactory<UAnimBlueprintFactory>();
			Factory->BlueprintType = BPTYPE_Normal;
			Factory->ParentClass = Parent;
			// May be null here, but just together with bTemplate, which the caller has checked.
			Factory->TargetSkeleton = Skeleton;
			Factory->bTemplate = bTemplate;
			OutFactory = Factory;
			return {};
		}
		if (KindName == TEXT("AnimMontage") || KindName == TEXT("AnimComposite"))
		{
			// Stays null when no source_animation was sent, and the factory then gets no source to
			// start from.
			UAnimSequence* Source = nullptr;
			const FString SourceText = AssetCreateStringArg(Request.Args, TEXT("source_animation"), TEXT(""));
			if (!SourceText.IsEmpty())
			{
				Source = Cast<UAnimSequence>(StaticLoadObject(UAnimSequence::StaticClass(), nullptr, *SourceText));
				if (!Source)
				{
					return FAssetCreateResult::Fail(TEXT("SOURCE_ANIM_NOT_FOUND"), FString::Printf(TEXT("Could not load source_animation: '%s'"), *SourceText));
				}
				// Skeleton can be dereferenced because the caller lets a null one through for an
				// AnimBlueprint template alone. A source without a skeleton passes, and so does
				// one whose skeleton is different but compatible.
				if (Source->GetSkeleton() && !Skeleton->IsCompatibleForEditor(Source->GetSkeleton()))
				{
					return FAssetCreateResult::Fail(TEXT("SKELETON_MISMATCH"), FString::Printf(TEXT("source_animation '%s' uses an incompatible skeleton"), *SourceText));
				}
			}
			if (KindName == TEXT("AnimMontage"))
			{
				UAnimMontageFactory* Factory = AssetCreateNewFactory<UAnimMontageFactory>();
				Factory->TargetSkeleton = Skeleton;
				Factory->SourceAnimation = Source;
				OutFactory = Factory;
			}
			else
			{
				UAnimCompositeFactory* Factory = AssetCreateNewFactory<UAnimCompositeFactory>();
				Factory->TargetSkeleton = Skeleton;
				Factory->SourceAnimation = Source;
				OutFactory = Factory;
			}
			return {};
		}
		if (KindName == TEXT("AnimSequence"))
		{
			UAnimSequenceFactory* Factory = AssetCreateNewFactory<UAnimSequenceFactory>();
			Factory->TargetSkeleton = Skeleton;
			OutFactory = Factory;
			return {};
		}
		// Two pointers because the 2D and 1D factories are separate types, each with its own
		// TargetSkeleton. The aim offset factories derive from the matching blend space factory,
		// so a base pointer is enough to set the skeleton.
		UBlendSpaceFactoryNew* BlendSpace2D = nullptr;
		UBlendSpaceFactory1D* BlendSpace1D = nullptr;
		if (KindName == TEXT("BlendSpace"))
		{
			BlendSpace2D = AssetCreateNewFactory<UBlendSpaceFactoryNew>();
		}
		else if (KindName == TEXT("AimOffsetBlendSpace"))
		{
			BlendSpace2D = AssetCreateNewFactory<UAimOffsetBlendSpaceFactoryNew>();
		}
		else if (KindName == TEXT("BlendSpace1D"))
		{
			BlendSpace1D = AssetCreateNewFactory<UBlendSpaceFactory1D>();
		}
		else
		{
			// Reached by AimOffsetBlendSpace1D, the one kind of the table left at this point. A
			// kind added to the table without a branch above would land here and get this factory.
			BlendSpace1D = AssetCreateNewFactory<UAimOffsetBlendSpaceFactory1D>();
		}
		if (BlendSpace2D)
		{
			BlendSpace2D->TargetSkeleton = Skeleton;
			OutFactory = BlendSpace2D;
		}
		else
		{
			BlendSpace1D->TargetSkeleton = Skeleton;
			OutFactory = BlendSpace1D;
		}
		return {};
	}

	FAssetCreateResult AssetCreateAnimationKind(const FAssetCreateRequest& Request)
	{
		// The result is dereferenced untested, so each GetKinds row that points to this function
		// needs a row of the same name in the animation table.
		const FAssetCreateAnimationKind& Kind = *AssetCreateFindAnimationKind(Request.AssetType);
		const bool bAnimBlueprint = FString(Kind.Name) == TEXT("AnimBlueprint");
		bool bTemplate = false;
		// The field is read for Anim Blueprints alone; for the other kinds bTemplate stays false,
		// which makes a skeleton compulsory below.
		if (bAnimBlueprint)
		{
			Request.Args.TryGetBoolField(TEXT("template"), bTemplate);
		}
		USkeleton* Skeleton = nullptr;
		const FString SkeletonText = AssetCreateStringArg(Request.Args, TEXT("skeleton"), TEXT(""));
		if (!SkeletonText.IsEmpty())
		{
			Skeleton = Cast<USkeleton>(StaticLoadObject(USkeleton::StaticClass(), nullptr, *SkeletonText));
			// A skeleton that was named but cannot be loaded is an error even with template set,
			// rather than being dropped silently.
			if (!Skeleton)
			{
				return FAssetCreateResult::Fail(TEXT("SKELETON_NOT_FOUND"), FString::Printf(TEXT("Could not load skeleton: '%s'"), *SkeletonText),
					{TEXT("Pass 'skeleton' as the full path to a USkeleton asset, e.g. /Game/Anim/SK_Hero_Skeleton"),
						TEXT("Use search_assets with class_filter=\"Skeleton\" to find one")});
			}
		}
		// A skeleton, a template or both together pass; having neither is refused. This is what
		// allows the factory step to use Skeleton freely for kinds other than AnimBlueprint.
		if (!Skeleton && !bTemplate)
		{
			return FAssetCreateResult::Fail(TEXT("SKELETON_REQUIRED"), FString::Printf(TEXT("'skeleton' is required for %s"), *Request.AssetType),
				{TEXT("Pass 'skeleton' as the path to a USkeleton asset"),
					bAnimBlueprint ? TEXT("Or set template:true for a skeleton-agnostic Anim Blueprint") : TEXT("All animation assets bind to a skeleton")});
		}

		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Create Animation Asset")));
		UFactory* Factory = nullptr;
		FAssetCreateResult Checked = AssetCreateMakeAnimationFactory(Request, Kind, Skeleton, bTemplate, Factory);
		// Checked matters just when no factory was made, as it then holds the refusal; otherwise
		// it is empty and the result is built afresh below.
		if (!Factory)
		{
			return Checked;
		}
		UObject* Asset = AssetCreateThroughTools(Request, Kind.AssetClass(), Factory);
		if (!Asset)
		{
			return FAssetCreateResult::Fail(TEXT("CREATE_FAILED"), FString::Printf(TEXT("Failed to create %s asset"), *Request.AssetType), {AssetCreateCheckLog});
		}
		Asset->MarkPackageDirty();
		// A failed save does not undo the creation: the asset stays in memory while the caller
		// gets the save error in place of the reply data.
		if (FString SaveError; !AutoSaveAsset(Asset, SaveError))
		{
			return FAssetCreateResult::Fail(OrlixAIErrorCodes::SaveFailed, UnsavedChangeMessage(SaveError), UnsavedChangeSuggestions());
		}
		FAssetCreateResult Result;
		// Reports the type as the request spelled it, so "animmontage" comes back in that casing
		// although the table says "AnimMontage".
		Result.Data = AssetCreateReplyHead(Asset, Request.AssetType);
		if (Skeleton)
		{
			Result.Data->SetStringField(TEXT("skeleton"), Skeleton->GetPathName());
		}
		if (bTemplate)
		{
			Result.Data->SetBoolField(TEXT("template"), true);
		}
		Result.Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Created %s '%s'. %s"), *Request.AssetType, *Request.Name, Kind.Hint.Get()));
		return Result;
	}
}

namespace AssetCreateKinds
{
	// Built on the first call and kept for the life of the program, so callers may hold the
	// reference. A new kind needs a row here, and an animation kind also needs one in the
	// animation table.
	const TArray<FKind>& GetKinds()
	{
		static const TArray<FKind> Kinds = {
			{TEXT("Blueprint"), &AssetCreateBlueprintKind},
			{TEXT("WidgetBlueprint"), &AssetCreateWidgetBlueprintKind},
			{TEXT("UserDefinedStruct"), &AssetCreateStructKind},
			{TEXT("UserDefinedEnum"), &AssetCreateEnumKind},
			{TEXT("Material"), &AssetCreateMaterialKind},
			{TEXT("MaterialFunction"), &AssetCreateMaterialFunctionKind},
			{TEXT("AnimBlueprint"), &AssetCreateAnimationKind},
			{TEXT("AnimMontage"), &AssetCreateAnimationKind},
			{TEXT("AnimComposite"), &AssetCreateAnimationKind},
			{TEXT("BlendSpace"), &AssetCreateAnimationKind},
			{TEXT("BlendSpace1D"), &AssetCreateAnimationKind},
			{TEXT("AimOffsetBlendSpace"), &AssetCreateAnimationKind},
			{TEXT("AimOffsetBlendSpace1D"), &AssetCreateAnimationKind},
			{TEXT("AnimSequence"), &AssetCreateAnimationKind},
		};
		return Kinds;
	}

	// Built from the table in row order, starting "Blueprint, WidgetBlueprint", so the list
	// follows when a row is added or removed.
	FString JoinKindNames()
	{
		TArray<FString> Names;
		for (const FKind& Kind : GetKinds())
		{
			Names.Add(Kind.Name);
		}
		return FString::Join(Names, TEXT(", "));
	}
}
