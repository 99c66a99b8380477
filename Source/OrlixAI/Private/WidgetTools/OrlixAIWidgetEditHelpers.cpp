#include "WidgetTools/OrlixAIWidgetEditHelpers.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "EdGraph/EdGraph.h"
#include "K2Node_Variable.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include "WidgetBlueprintEditorUtils.h"
#include "WidgetTools/OrlixAIWidgetReadHelpers.h"

namespace WidgetEditHelpers
{
	static FString WidgetOperationString(const FJsonObject& Operation, const TCHAR* Field)
	{
		FString Text;
		Operation.TryGetStringField(Field, Text);
		return Text;
	}

	/** Whether the widget hangs, through panels, from the tree's root or from the content of one of its named slots. */
	static bool HangsFromTreeTop(const UWidgetTree* Tree, const UWidget* Widget)
	{
		const UWidget* Top = Widget;
		for (const UWidget* Parent = Widget->GetParent(); Parent; Parent = Parent->GetParent())
		{
			Top = Parent;
		}
		if (Top == Tree->RootWidget)
		{
			return true;
		}
		for (const TPair<FName, TObjectPtr<UWidget>>& Binding : Tree->NamedSlotBindings)
		{
			if (Binding.Value == Top)
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * The tree's widget of that name. The tree's FindWidget walks every widget, so a batch of thousands of operations
	 * on a large tree would walk it thousands of times: the widget is looked up among the objects the tree holds
	 * instead. One that does not hang from the tree's top through panels (taken out of the tree but not yet
	 * collected, or the content of a nested user widget's slot) is left to FindWidget.
	 */
	UWidget* FindTreeWidget(const UWidgetBlueprint* Blueprint, const FString& Name)
	{
		const UWidgetTree* Tree = Blueprint->WidgetTree;
		UWidget* Widget = Name.IsEmpty() ? nullptr : static_cast<UWidget*>(StaticFindObjectFast(UWidget::StaticClass(), Blueprint->WidgetTree, FName(*Name)));
		if (!Widget || HangsFromTreeTop(Tree, Widget))
		{
			return Widget;
		}
		return Tree->FindWidget(FName(*Name));
	}

	static bool FailWidgetNotFound(FJsonObject& Result, const FString& Name)
	{
		return Fail(Result, TEXT("WIDGET_NOT_FOUND"), FString::Printf(TEXT("widget '%s' not found"), *Name));
	}

	/** The class that the "class" text names, or a failure naming the candidates that came close. */
	static UClass* ResolveOperationWidgetClass(FWidgetEditBatch& Batch, const FString& ClassText, FJsonObject& Result)
	{
		if (UClass* const* Known = Batch.WidgetClasses.Find(ClassText))
		{
			return *Known;
		}
		TArray<FString> Candidates;
		UClass* WidgetClass = OrlixAIUtils::ResolveWidgetClass(ClassText, &Candidates);
		if (WidgetClass)
		{
			Batch.WidgetClasses.Add(ClassText, WidgetClass);
		}
		else
		{
			FString Message = FString::Printf(TEXT("unknown widget class '%s'"), *ClassText);
			if (!Candidates.IsEmpty())
			{
				Message += FString::Printf(TEXT(" (did you mean: %s)"), *FString::Join(Candidates, TEXT(", ")));
			}
			Fail(Result, TEXT("UNKNOWN_WIDGET_CLASS"), Message);
		}
		return WidgetClass;
	}

	/** Whether a widget of Candidate would contain a widget of Target, directly or through nested user widgets. */
	static bool WidgetClassContains(const UClass* Candidate, const UClass* Target, TSet<const UClass*>& Visited)
	{
		if (!Candidate || Visited.Contains(Candidate))
		{
			return false;
		}
		Visited.Add(Candidate);
		if (Candidate->IsChildOf(Target))
		{
			return true;
		}
		const UWidgetBlueprint* Source = Cast<UWidgetBlueprint>(Candidate->ClassGeneratedBy);
		if (!Source || !Source->WidgetTree)
		{
			return false;
		}
		bool bContains = false;
		Source->WidgetTree->ForEachWidget([Target, &Visited, &bContains](UWidget* Widget) {
			bContains = bContains || (Widget && WidgetClassContains(Widget->GetClass(), Target, Visited));
		});
		return bContains;
	}

	/** A user widget that is this Blueprint's own, or holds it somewhere inside, would contain itself. */
	static bool RefuseSelfContainingClass(const UWidgetBlueprint* Blueprint, const UClass* WidgetClass, const FString& ClassText, FJsonObject& Result)
	{
		TSet<const UClass*> Visited;
		const UClass* OwnClass = Blueprint->GeneratedClass.Get();
		if (OwnClass && WidgetClassContains(WidgetClass, OwnClass, Visited))
		{
			Fail(Result, TEXT("INVALID_WIDGET_CLASS"), FString::Printf(TEXT("'%s' contains this Widget Blueprint and cannot be placed inside it"), *ClassText));
			return true;
		}
		return false;
	}

	/** Whether a new widget may take Name: a plain object name that no object of the tree holds. */
	static bool IsFreeWidgetName(const UWidgetBlueprint* Blueprint, const FString& Name)
	{
		if (Name.Len() > FKismetNameValidator::GetMaximumNameLength())
		{
			return false;
		}
		for (const TCHAR Char : Name)
		{
			if (FCString::Strchr(UE_BLUEPRINT_INVALID_NAME_CHARACTERS, Char) || Char == TEXT(' '))
			{
				return false;
			}
		}
		return StaticFindObjectFast(UObject::StaticClass(), Blueprint->WidgetTree, FName(*Name)) == nullptr;
	}

	/** Where an operation places its widget: at "index" when it gives one, else at the end. */
	struct FPanelPlace
	{
		bool bAtIndex = false;
		int32 Index = 0;
	};

	/** The place the operation asks for; false (INVALID_VALUE written) when its "index" is no whole int32. */
	static bool ReadPanelPlace(const FJsonObject& Operation, FPanelPlace& OutPlace, FJsonObject& Result)
	{
		const TSharedPtr<FJsonValue>* IndexValue = Operation.Values.Find(TEXT("index"));
		OutPlace.bAtIndex = IndexValue && IndexValue->IsValid() && !(*IndexValue)->IsNull();
		FString Refusal;
		return OrlixAIFiniteNumbers::ReadInt32Field(Operation, TEXT("index"), OutPlace.Index, Refusal) || Fail(Result, OrlixAIErrorCodes::InvalidValue, Refusal);
	}

	/** Puts Widget into Panel at the place; writes "slot_class" when a slot came of it. */
	static void PlaceInPanel(UPanelWidget* Panel, UWidget* Widget, const FPanelPlace& Place, FJsonObject& Result)
	{
		UPanelSlot* PanelSlot = Place.bAtIndex ? Panel->InsertChildAt(Place.Index, Widget) : Panel->AddChild(Widget);
		if (PanelSlot)
		{
			Result.SetStringField(TEXT("slot_class"), WidgetReadHelpers::ShortClassName(PanelSlot));
		}
	}

	static bool IsPanelFull(const UPanelWidget* Panel)
	{
		return !Panel->CanHaveMultipleChildren() && Panel->GetChildrenCount() > 0;
	}

	/** How many levels below its tree's root the widget sits: 0 for the root. */
	static int32 WidgetDepth(const UWidget* Widget)
	{
		int32 Depth = 0;
		for (const UPanelWidget* Parent = Widget->GetParent(); Parent; Parent = Parent->GetParent())
		{
			++Depth;
		}
		return Depth;
	}

	/** How many levels of children the widget holds below it: 0 for a widget without children. */
	static int32 SubtreeHeight(const UWidget* Widget)
	{
		const UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
		int32 Height = 0;
		for (int32 Index = 0; Panel && Index < Panel->GetChildrenCount(); ++Index)
		{
			if (const UWidget* Child = Panel->GetChildAt(Index))
			{
				Height = FMath::Max(Height, 1 + SubtreeHeight(Child));
			}
		}
		return Height;
	}

	/**
	 * Refuses a new child of Panel past the tree's caps: a panel holds at most MaxWidgetChildren children, and no
	 * widget of the moved or added subtree (Height levels below its top) may sit deeper than MaxWidgetDepth.
	 */
	static bool RefusePastTreeCaps(const UPanelWidget* Panel, int32 Height, bool bNewChild, FJsonObject& Result)
	{
		if (bNewChild && Panel->GetChildrenCount() >= OrlixAIRequestLimits::MaxWidgetChildren)
		{
			Fail(Result, OrlixAIErrorCodes::TooManyChildren,
				FString::Printf(TEXT("'%s' already holds %d children, the most one panel takes"), *Panel->GetName(), OrlixAIRequestLimits::MaxWidgetChildren));
			return true;
		}
		const int32 Depth = WidgetDepth(Panel) + 1 + Height;
		if (Depth > OrlixAIRequestLimits::MaxWidgetDepth)
		{
			Fail(Result, OrlixAIErrorCodes::WidgetTreeTooDeep,
				FString::Printf(TEXT("a widget would sit %d levels below the root of the tree; a tree is at most %d levels deep"), Depth,
					OrlixAIRequestLimits::MaxWidgetDepth));
			return true;
		}
		return false;
	}

	bool AddWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		const FString ClassText = WidgetOperationString(Operation, TEXT("class"));
		UClass* WidgetClass = ResolveOperationWidgetClass(Batch, ClassText, Result);
		if (!WidgetClass || RefuseSelfContainingClass(Blueprint, WidgetClass, ClassText, Result))
		{
			return false;
		}
		if (!WidgetClass->IsChildOf(UWidget::StaticClass()) || WidgetClass->HasAnyClassFlags(CLASS_Abstract))
		{
			return Fail(Result, TEXT("CONSTRUCT_FAILED"), FString::Printf(TEXT("could not construct '%s'"), *ClassText));
		}
		FString Name;
		const bool bNamed = Operation.TryGetStringField(TEXT("name"), Name) && !Name.IsEmpty() && Name != TEXT("None");
		if (const FString Hidden = OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("widget name")); bNamed && !Hidden.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_NAME"), Hidden);
		}
		if (bNamed && !IsFreeWidgetName(Blueprint, Name))
		{
			return Fail(Result, TEXT("INVALID_NAME"), FString::Printf(TEXT("name '%s' is not valid/unique"), *Name));
		}

		// Every check runs before the widget is made, so a failed add leaves nothing behind.
		FPanelPlace Place;
		if (!ReadPanelPlace(Operation, Place, Result))
		{
			return false;
		}
		UWidgetTree* Tree = Blueprint->WidgetTree;
		const FString ParentText = WidgetOperationString(Operation, TEXT("parent"));
		const bool bBecomesRoot = !Tree->RootWidget && ParentText.IsEmpty();
		UPanelWidget* Parent = nullptr;
		if (!bBecomesRoot)
		{
			UWidget* ParentWidget = FindTreeWidget(Blueprint, ParentText);
			if (!ParentWidget)
			{
				return Fail(Result, TEXT("PARENT_NOT_FOUND"), FString::Printf(TEXT("parent '%s' not found"), *ParentText));
			}
			Parent = Cast<UPanelWidget>(ParentWidget);
			const FString ParentClass = WidgetReadHelpers::ShortClassName(ParentWidget);
			if (!Parent)
			{
				return Fail(Result, TEXT("PARENT_NOT_PANEL"), FString::Printf(TEXT("parent '%s' (%s) is not a panel and cannot hold children"), *ParentText, *ParentClass));
			}
			if (IsPanelFull(Parent))
			{
				return Fail(Result, TEXT("PARENT_FULL"), FString::Printf(TEXT("parent '%s' (%s) cannot accept more children"), *ParentText, *ParentClass));
			}
			if (RefusePastTreeCaps(Parent, 0, true, Result))
			{
				return false;
			}
		}

		UWidget* Widget = NewObject<UWidget>(Tree, WidgetClass, bNamed ? FName(*Name) : NAME_None, RF_Transactional);
		if (!Widget)
		{
			return Fail(Result, TEXT("CONSTRUCT_FAILED"), FString::Printf(TEXT("could not construct '%s'"), *ClassText));
		}
		bool bIsVariable = false;
		if (Operation.TryGetBoolField(TEXT("is_variable"), bIsVariable))
		{
			Widget->bIsVariable = bIsVariable;
		}
		Result.SetStringField(TEXT("name"), Widget->GetName());
		if (bBecomesRoot)
		{
			Tree->RootWidget = Widget;
			Blueprint->OnVariableAdded(Widget->GetFName());
			Result.SetStringField(TEXT("set_as_root"), TEXT("true"));
			return Succeed(Result);
		}
		Parent->Modify();
		PlaceInPanel(Parent, Widget, Place, Result);
		Blueprint->OnVariableAdded(Widget->GetFName());
		return Succeed(Result);
	}

	/** "Graph:Node" for every variable node that reads or writes the widget's variable, without repeats. */
	static TArray<FString> CollectWidgetGraphReferences(UWidgetBlueprint* Blueprint, FName WidgetName)
	{
		TArray<FString> References;
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			if (!Graph)
			{
				continue;
			}
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				const UK2Node_Variable* VariableNode = Cast<UK2Node_Variable>(Node);
				if (!VariableNode || VariableNode->GetVarName() != WidgetName)
				{
					continue;
				}
				const FString Reference = Graph->GetName() + TEXT(":") + VariableNode->GetName();
				if (!References.ContainsByPredicate([&Reference](const FString& Known) { return Known.Equals(Reference, ESearchCase::IgnoreCase); }))
				{
					References.Add(Reference);
				}
			}
		}
		return References;
	}

	bool RemoveWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		const FString Name = WidgetOperationString(Operation, TEXT("name"));
		UWidget* Widget = FindTreeWidget(Blueprint, Name);
		if (!Widget)
		{
			return FailWidgetNotFound(Result, Name);
		}
		const TArray<FString> References = CollectWidgetGraphReferences(Blueprint, Widget->GetFName());
		if (!References.IsEmpty())
		{
			TArray<TSharedPtr<FJsonValue>> Values;
			for (const FString& Reference : References)
			{
				Values.Add(MakeShared<FJsonValueString>(Reference));
			}
			Result.SetArrayField(TEXT("graph_references"), Values);
		}
		FWidgetBlueprintEditorUtils::DeleteWidgets(Blueprint, {Widget}, FWidgetBlueprintEditorUtils::EDeleteWidgetWarningType::DeleteSilently);
		return Succeed(Result);
	}

	static bool IsWidgetAncestorOf(const UWidget* Ancestor, const UWidget* Widget)
	{
		for (const UWidget* Step = Widget; Step; Step = Step->GetParent())
		{
			if (Step == Ancestor)
			{
				return true;
			}
		}
		return false;
	}

	bool ReparentWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		const FString Name = WidgetOperationString(Operation, TEXT("name"));
		const FString NewParentText = WidgetOperationString(Operation, TEXT("new_parent"));
		UWidget* Widget = FindTreeWidget(Blueprint, Name);
		UWidget* NewParentWidget = FindTreeWidget(Blueprint, NewParentText);
		UPanelWidget* NewParent = Cast<UPanelWidget>(NewParentWidget);
		if (!NewParentWidget)
		{
			return Widget ? Fail(Result, TEXT("PARENT_NOT_FOUND"), FString::Printf(TEXT("new_parent '%s' not found"), *NewParentText)) : FailWidgetNotFound(Result, Name);
		}
		if (!NewParent)
		{
			return Widget ? Fail(Result, TEXT("PARENT_NOT_PANEL"),
								FString::Printf(TEXT("new_parent '%s' (%s) is not a panel"), *NewParentText, *WidgetReadHelpers::ShortClassName(NewParentWidget)))
						  : FailWidgetNotFound(Result, Name);
		}
		if (!Widget)
		{
			return FailWidgetNotFound(Result, Name);
		}
		if (Widget == NewParent)
		{
			return Fail(Result, TEXT("INVALID_REPARENT"), TEXT("a widget cannot be parented to itself"));
		}
		// A widget moved below itself would make the tree a cycle.
		if (IsWidgetAncestorOf(Widget, NewParent))
		{
			return Fail(Result, TEXT("INVALID_REPARENT"), TEXT("a widget cannot be parented to its own descendant"));
		}
		if (IsPanelFull(NewParent))
		{
			return Fail(Result, TEXT("PARENT_FULL"), FString::Printf(TEXT("new_parent '%s' cannot accept more children"), *NewParentText));
		}
		FPanelPlace Place;
		if (RefusePastTreeCaps(NewParent, SubtreeHeight(Widget), Widget->GetParent() != NewParent, Result) || !ReadPanelPlace(Operation, Place, Result))
		{
			return false;
		}
		Widget->Modify();
		if (UPanelWidget* OldParent = Widget->GetParent())
		{
			OldParent->Modify();
			OldParent->RemoveChild(Widget);
		}
		NewParent->Modify();
		PlaceInPanel(NewParent, Widget, Place, Result);
		return Succeed(Result);
	}

	/** Carries a widget's new name into the property bindings and the animation bindings that named it. */
	static void RenameWidgetBindings(UWidgetBlueprint* Blueprint, const FString& OldName, const FString& NewName)
	{
		for (FDelegateEditorBinding& Binding : Blueprint->Bindings)
		{
			if (Binding.ObjectName.Equals(OldName, ESearchCase::IgnoreCase))
			{
				Binding.ObjectName = NewName;
			}
		}
		for (UWidgetAnimation* Animation : Blueprint->Animations)
		{
			if (!Animation)
			{
				continue;
			}
			Animation->Modify();
			for (FWidgetAnimationBinding& Binding : Animation->AnimationBindings)
			{
				if (Binding.WidgetName == FName(*OldName))
				{
					Binding.WidgetName = FName(*NewName);
				}
			}
		}
	}

	bool RenameWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		const FString Name = WidgetOperationString(Operation, TEXT("name"));
		UWidget* Widget = FindTreeWidget(Blueprint, Name);
		if (!Widget)
		{
			return FailWidgetNotFound(Result, Name);
		}
		const FString NewName = WidgetOperationString(Operation, TEXT("new_name"));
		if (NewName.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_NAME"), TEXT("'new_name' must be non-empty"));
		}
		if (const FString Hidden = OrlixAINameCheck::WhyNameIsRefused(NewName, TEXT("widget name")); !Hidden.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_NAME"), Hidden);
		}
		const FName OldName = Widget->GetFName();
		FKismetNameValidator Validator(Blueprint, OldName);
		// The validator knows the Blueprint's members; the tree's own objects are checked here.
		if (Validator.IsValid(NewName) != EValidatorResult::Ok || !IsFreeWidgetName(Blueprint, NewName))
		{
			return Fail(Result, TEXT("INVALID_NAME"), FString::Printf(TEXT("name '%s' is not valid/unique"), *NewName));
		}
		Widget->Modify();
		if (Blueprint->WidgetVariableNameToGuidMap.Contains(OldName))
		{
			Blueprint->OnVariableRenamed(OldName, FName(*NewName));
		}
		Widget->SetDisplayLabel(NewName);
		Widget->Rename(*NewName);
		RenameWidgetBindings(Blueprint, OldName.ToString(), NewName);
		FBlueprintEditorUtils::ReplaceVariableReferences(Blueprint, OldName, FName(*NewName));
		Result.SetStringField(TEXT("new_name"), NewName);
		return Succeed(Result);
	}

	/**
	 * A panel's children move to its replacement only when that is a panel with room for all of them; any other
	 * replacement would leave them with the old widget, out of the tree for good.
	 */
	static bool RefuseReplacementThatDropsChildren(const UWidget* Widget, UClass* WidgetClass, const FString& ClassText, FJsonObject& Result)
	{
		const UPanelWidget* OldPanel = Cast<UPanelWidget>(Widget);
		const int32 ChildCount = OldPanel ? OldPanel->GetChildrenCount() : 0;
		if (ChildCount == 0)
		{
			return false;
		}
		// A panel's room is its class's: the default object tells whether it takes more than one child.
		const UPanelWidget* NewPanel = Cast<UPanelWidget>(WidgetClass->GetDefaultObject());
		if (NewPanel && (NewPanel->CanHaveMultipleChildren() || ChildCount == 1))
		{
			return false;
		}
		Fail(Result, TEXT("INVALID_WIDGET_CLASS"),
			FString::Printf(TEXT("'%s' (%s) cannot hold the %d child%s of '%s'; move or remove them first, or replace it with a panel that can"), *ClassText,
				*WidgetClass->GetName(), ChildCount, ChildCount == 1 ? TEXT("") : TEXT("ren"), *Widget->GetName()));
		return true;
	}

	/** Puts NewWidget into the named slot binding that OldWidget fills, if it fills one. */
	static void ReplaceNamedSlotContent(UWidgetTree* Tree, const UWidget* OldWidget, UWidget* NewWidget)
	{
		for (TPair<FName, TObjectPtr<UWidget>>& Binding : Tree->NamedSlotBindings)
		{
			if (Binding.Value == OldWidget)
			{
				Binding.Value = NewWidget;
				return;
			}
		}
	}

	/**
	 * Puts a new widget of WidgetClass at the widget's place under its name and variable flag, moving a panel's
	 * children over: into the same slot of its panel (so the slot's layout settings stay), as the root, or into the
	 * named slot it fills. Built from the widget tree's own calls rather than the designer's replace utility: the
	 * Blueprint-only form of that utility is private in some engine releases.
	 */
	static void ReplaceWidgetInTree(UWidgetBlueprint* Blueprint, UWidget* OldWidget, UClass* WidgetClass)
	{
		UWidgetTree* Tree = Blueprint->WidgetTree;
		Blueprint->Modify();
		Tree->Modify();
		UWidget* NewWidget = Tree->ConstructWidget<UWidget>(WidgetClass);
		NewWidget->bIsVariable = OldWidget->bIsVariable;
		UPanelWidget* OldPanel = Cast<UPanelWidget>(OldWidget);
		if (UPanelWidget* NewPanel = Cast<UPanelWidget>(NewWidget); OldPanel && NewPanel)
		{
			OldPanel->Modify();
			NewPanel->Modify();
			for (UWidget* Child : OldPanel->GetAllChildren())
			{
				NewPanel->AddChild(Child);
			}
		}
		if (UPanelWidget* Parent = OldWidget->GetParent())
		{
			Parent->Modify();
			OldWidget->Slot->Modify();
			Parent->ReplaceChild(OldWidget, NewWidget);
		}
		else if (Tree->RootWidget == OldWidget)
		{
			Tree->RootWidget = NewWidget;
		}
		else
		{
			ReplaceNamedSlotContent(Tree, OldWidget, NewWidget);
		}
		// The old widget leaves for the transient package, where undo still finds it, so that its name is free.
		const FName Name = OldWidget->GetFName();
		OldWidget->Modify();
		UPackage* Transient = GetTransientPackage();
		OldWidget->Rename(*MakeUniqueObjectName(Transient, OldWidget->GetClass(), Name).ToString(), Transient);
		NewWidget->Rename(*Name.ToString());
	}

	bool ReplaceWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		const FString Name = WidgetOperationString(Operation, TEXT("name"));
		const FString ClassText = WidgetOperationString(Operation, TEXT("class"));
		UWidget* Widget = FindTreeWidget(Blueprint, Name);
		if (!Widget)
		{
			return FailWidgetNotFound(Result, Name);
		}
		UClass* WidgetClass = ResolveOperationWidgetClass(Batch, ClassText, Result);
		if (!WidgetClass || RefuseSelfContainingClass(Blueprint, WidgetClass, ClassText, Result))
		{
			return false;
		}
		if (RefuseReplacementThatDropsChildren(Widget, WidgetClass, ClassText, Result))
		{
			return false;
		}
		ReplaceWidgetInTree(Blueprint, Widget, WidgetClass);
		return Succeed(Result);
	}

	bool Fail(FJsonObject& Result, const FString& ErrorCode, const FString& Message)
	{
		Result.SetBoolField(TEXT("success"), false);
		Result.SetStringField(TEXT("error_code"), ErrorCode);
		Result.SetStringField(TEXT("message"), Message);
		return false;
	}

	bool Succeed(FJsonObject& Result)
	{
		Result.SetBoolField(TEXT("success"), true);
		return true;
	}

	bool AsVector2(const TSharedPtr<FJsonValue>& Value, FVector2D& Out)
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!Value.IsValid() || !Value->TryGetArray(Elements) || Elements->Num() < 2)
		{
			return false;
		}
		Out = FVector2D((*Elements)[0]->AsNumber(), (*Elements)[1]->AsNumber());
		return true;
	}

	bool AsVector4(const TSharedPtr<FJsonValue>& Value, double& A, double& B, double& C, double& D)
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!Value.IsValid() || !Value->TryGetArray(Elements) || Elements->Num() < 4)
		{
			return false;
		}
		A = (*Elements)[0]->AsNumber();
		B = (*Elements)[1]->AsNumber();
		C = (*Elements)[2]->AsNumber();
		D = (*Elements)[3]->AsNumber();
		return true;
	}

	EHorizontalAlignment ParseHAlign(const FString& Text, bool& bOk)
	{
		bOk = true;
		if (Text == TEXT("left"))
		{
			return HAlign_Left;
		}
		if (Text == TEXT("center"))
		{
			return HAlign_Center;
		}
		if (Text == TEXT("right"))
		{
			return HAlign_Right;
		}
		bOk = Text == TEXT("fill");
		return HAlign_Fill;
	}

	EVerticalAlignment ParseVAlign(const FString& Text, bool& bOk)
	{
		bOk = true;
		if (Text == TEXT("top"))
		{
			return VAlign_Top;
		}
		if (Text == TEXT("center"))
		{
			return VAlign_Center;
		}
		if (Text == TEXT("bottom"))
		{
			return VAlign_Bottom;
		}
		bOk = Text == TEXT("fill");
		return VAlign_Fill;
	}
}
