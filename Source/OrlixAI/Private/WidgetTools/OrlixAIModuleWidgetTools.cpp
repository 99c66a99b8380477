// The widget tools of the module: the widget tree and overview of a Widget Blueprint, and edit batches on its tree.

#include "OrlixAIModule.h"

#include "Animation/WidgetAnimation.h"
#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "EdGraph/EdGraph.h"
#include "Editor.h"
#include "Engine/Blueprint.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Logging/TokenizedMessage.h"
#include "OrlixAILog.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIUtils.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Templates/Casts.h"
#include "WidgetBlueprint.h"
#include "WidgetTools/OrlixAIWidgetEditHelpers.h"
#include "WidgetTools/OrlixAIWidgetReadHelpers.h"
#include "WidgetTools/OrlixAIWidgetTreeCheck.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	using FWidgetOperation = bool (*)(WidgetEditHelpers::FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);

	// One row of the dispatch table that RunWidgetOperation searches: the action text a request
	// uses, the function that carries it out, and the kind of change a success makes.
	struct FWidgetEditAction
	{
		const TCHAR* Name;
		// Returns true on success. The Result it fills goes into the reply whether it succeeded or
		// not, so a failure has to be described there.
		FWidgetOperation Run;
		/** Whether a success changes the tree's shape (and so the generated class). */
		bool bStructural;
	};

	// A new action needs only a row here. The flag must be true when the action can change which
	// widgets exist, their names or their nesting, because HandleEditWidget picks the way it marks
	// the Blueprint from this flag alone.
	const FWidgetEditAction WidgetEditActions[] = {
		{TEXT("add_widget"), &WidgetEditHelpers::AddWidget, true},
		{TEXT("remove_widget"), &WidgetEditHelpers::RemoveWidget, true},
		{TEXT("reparent_widget"), &WidgetEditHelpers::ReparentWidget, true},
		{TEXT("set_slot_property"), &WidgetEditHelpers::SetSlotProperty, false},
		{TEXT("set_widget_property"), &WidgetEditHelpers::SetWidgetProperty, false},
		{TEXT("rename_widget"), &WidgetEditHelpers::RenameWidget, true},
		{TEXT("replace_widget"), &WidgetEditHelpers::ReplaceWidget, true},
	};

	/**
	 * The Widget Blueprint that the request's "widget" names, after the body and field checks; null when a check
	 * failed, which has replied. ToolSuggestion points a caller that named an ordinary Blueprint elsewhere.
	 */
	struct FWidgetToolRequest
	{
		// Filled by Read and null after a body that did not parse, so it may be dereferenced only
		// once Read has returned true.
		TSharedPtr<FJsonObject> Args;
		FString WidgetText;

		// Must succeed before Resolve is called, since it fills WidgetText. On false the error
		// reply has already gone out, and the handler has to return without sending another.
		bool Read(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
		{
			Args = FOrlixAIModule::ParseRequestBody(Request);
			if (!Args.IsValid())
			{
				FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
				return false;
			}
			if (!Args->TryGetStringField(TEXT("widget"), WidgetText) || WidgetText.IsEmpty())
			{
				FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'widget' field is required and must be a non-empty string"));
				return false;
			}
			return true;
		}

		// A non-null result also has a non-null WidgetTree, which is why the handlers use the tree
		// without testing it. Null means the error reply has been sent.
		UWidgetBlueprint* Resolve(const FHttpResultCallback& OnComplete, const TCHAR* ToolSuggestion) const
		{
			UWidgetBlueprint* Blueprint = OrlixAIUtils::FindWidgetBlueprint(WidgetText);
			if (Blueprint && Blueprint->WidgetTree)
			{
				return Blueprint;
			}
			// This second lookup runs only after the first one failed, and only to choose the
			// message: both cases send the same error code but a different hint.
			if (OrlixAIUtils::FindBlueprint(WidgetText))
			{
				FOrlixAIModule::SendError(OnComplete, TEXT("WIDGET_BLUEPRINT_NOT_FOUND"),
					FString::Printf(TEXT("'%s' is a Blueprint but not a Widget Blueprint (UMG)"), *WidgetText), {FString(ToolSuggestion)});
			}
			else
			{
				FOrlixAIModule::SendError(OnComplete, TEXT("WIDGET_BLUEPRINT_NOT_FOUND"), FString::Printf(TEXT("Widget Blueprint not found: %s"), *WidgetText),
					{FString(TEXT("Use search_assets with class_filter='WidgetBlueprint' to find the correct path"))});
			}
			return nullptr;
		}
	};

	const FOrlixAIToolHint WidgetReadSuggestion(TEXT("read_widget only works on Widget Blueprints; use read_blueprint for ordinary Blueprints"),
		TEXT("describe_widget and widget_overview only work on Widget Blueprints; use describe_graph for ordinary Blueprints"));
	/** A widget tree that is not a tree: a widget in two panels, inside itself, or out of its parent's reach. */
	const TCHAR* const WidgetTreeBrokenCode = TEXT("WIDGET_TREE_BROKEN");
	const FOrlixAIToolHint WidgetEditSuggestion(TEXT("edit_widget only works on Widget Blueprints; use edit_blueprint/edit_graph for ordinary Blueprints"),
		TEXT("edit_widget only works on Widget Blueprints; use edit_graph for ordinary Blueprints"));

	// Keeps the order of the texts. An empty input gives an empty array, so the reply still
	// carries the field.
	TArray<TSharedPtr<FJsonValue>> WidgetStringValues(const TArray<FString>& Texts)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FString& Text : Texts)
		{
			Values.Add(MakeShared<FJsonValueString>(Text));
		}
		return Values;
	}

	/** Runs one element of "operations" into Result; returns whether it succeeded and, through bOutStructural, its kind. */
	bool RunWidgetOperation(WidgetEditHelpers::FWidgetEditBatch& Batch, const TSharedPtr<FJsonValue>& Entry, FJsonObject& Result, bool& bOutStructural)
	{
		// TryGetObject points this at the object held inside Entry; nothing is copied, so it is
		// valid only as long as the request's JSON is.
		const TSharedPtr<FJsonObject>* Operation = nullptr;
		// A null or non-object element fails only this operation. bOutStructural keeps the
		// caller's value and the rest of the batch still runs.
		if (!Entry.IsValid() || !Entry->TryGetObject(Operation))
		{
			return WidgetEditHelpers::Fail(Result, TEXT("BAD_OPERATION"), TEXT("operation is not an object"));
		}
		// A missing "action" leaves this empty, which matches no row of the table and so ends as
		// UNKNOWN_ACTION.
		FString Action;
		(*Operation)->TryGetStringField(TEXT("action"), Action);
		// Written before the lookup so that the result of an unknown action also shows what was
		// asked for.
		Result.SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
		for (const FWidgetEditAction& Candidate : WidgetEditActions)
		{
			if (Action.Equals(Candidate.Name, ESearchCase::IgnoreCase))
			{
				// Set before the operation runs, so it tells the kind of the action even when the
				// action fails. The caller has to combine it with the return value.
				bOutStructural = Candidate.bStructural;
				return Candidate.Run(Batch, **Operation, Result);
			}
		}
		return WidgetEditHelpers::Fail(Result, TEXT("UNKNOWN_ACTION"), FString::Printf(TEXT("unknown action '%s'"), *OrlixAIRequestLimits::Quote(Action)));
	}

	// Keeps errors and warnings in log order and drops notes and other severities. A compile
	// without either gives an empty array.
	TArray<TSharedPtr<FJsonValue>> WidgetCompileMessages(const FCompilerResultsLog& Log)
	{
		TArray<TSharedPtr<FJsonValue>> Messages;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			const EMessageSeverity::Type Severity = Message->GetSeverity();
			if (Severity != EMessageSeverity::Error && Severity != EMessageSeverity::Warning)
			{
				continue;
			}
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("severity"), Severity == EMessageSeverity::Error ? TEXT("error") : TEXT("warning"));
			Entry->SetStringField(TEXT("message"), OrlixAIRequestLimits::QuoteMessage(*Message));
			Messages.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Messages;
	}
}

bool FOrlixAIModule::HandleDescribeWidget(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FWidgetToolRequest WidgetRequest;
	if (!WidgetRequest.Read(Request, OnComplete))
	{
		// True tells the HTTP router that the request was handled, and Read has already replied.
		// The handlers return true on every path for this reason, failures included.
		return true;
	}
	// Needs no else branch, as Resolve has answered the request when it returns null.
	if (UWidgetBlueprint* Blueprint = WidgetRequest.Resolve(OnComplete, WidgetReadSuggestion.Get()))
	{
		SendSuccess(OnComplete, WidgetReadHelpers::BuildWidgetTreeData(Blueprint));
	}
	return true;
}

bool FOrlixAIModule::HandleWidgetOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FWidgetToolRequest WidgetRequest;
	if (!WidgetRequest.Read(Request, OnComplete))
	{
		return true;
	}
	UWidgetBlueprint* Blueprint = WidgetRequest.Resolve(OnComplete, WidgetReadSuggestion.Get());
	if (!Blueprint)
	{
		return true;
	}
	const UWidgetTree* Tree = Blueprint->WidgetTree;
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("widget"), Blueprint->GetPathName());
	Data->SetStringField(TEXT("parent_class"), Blueprint->ParentClass ? Blueprint->ParentClass->GetName() : FString());
	Data->SetStringField(TEXT("root_class"), WidgetReadHelpers::ShortClassName(Tree->RootWidget));

	int32 WidgetCount = 0;
	TArray<TSharedPtr<FJsonValue>> Variables;
	TArray<FString> NamedSlots;
	// One walk fills the count and both lists, and it ends before the captured locals are used. A
	// widget can land in both lists: a plain panel, a button that is a variable and a named slot
	// that is a variable give widget_count 3, two variables and one named slot.
	Tree->ForEachWidget([&WidgetCount, &Variables, &NamedSlots](UWidget* Widget) {
		if (!Widget)
		{
			return;
		}
		++WidgetCount;
		if (Widget->bIsVariable)
		{
			TSharedRef<FJsonObject> Variable = MakeShared<FJsonObject>();
			Variable->SetStringField(TEXT("name"), Widget->GetName());
			Variable->SetStringField(TEXT("class"), WidgetReadHelpers::ShortClassName(Widget));
			Variables.Add(MakeShared<FJsonValueObject>(Variable));
		}
		if (Widget->IsA<UNamedSlot>())
		{
			NamedSlots.Add(Widget->GetName());
		}
	});
	Data->SetNumberField(TEXT("widget_count"), WidgetCount);
	Data->SetArrayField(TEXT("variables"), Variables);
	Data->SetArrayField(TEXT("named_slots"), WidgetStringValues(NamedSlots));

	TArray<FString> Animations;
	for (const UWidgetAnimation* Animation : Blueprint->Animations)
	{
		if (Animation)
		{
			Animations.Add(Animation->GetName());
		}
	}
	Data->SetArrayField(TEXT("animations"), WidgetStringValues(Animations));

	TArray<TSharedPtr<FJsonValue>> Bindings;
	// Both the property and the function name are reported for each binding; "kind" tells a
	// function binding from a property binding.
	for (const FDelegateEditorBinding& Binding : Blueprint->Bindings)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("widget"), Binding.ObjectName);
		Entry->SetStringField(TEXT("property"), Binding.PropertyName.ToString());
		Entry->SetStringField(TEXT("function"), Binding.FunctionName.ToString());
		Entry->SetStringField(TEXT("kind"), Binding.Kind == EBindingKind::Function ? TEXT("Function") : TEXT("Property"));
		Bindings.Add(MakeShared<FJsonValueObject>(Entry));
	}
	Data->SetArrayField(TEXT("bindings"), Bindings);

	TArray<FString> Graphs;
	// Event graph pages come first, then functions. Macro graphs are not listed. The loop goes
	// over pointers so that neither array is copied.
	for (const TArray<TObjectPtr<UEdGraph>>* List : {&Blueprint->UbergraphPages, &Blueprint->FunctionGraphs})
	{
		for (const UEdGraph* Graph : *List)
		{
			if (Graph)
			{
				Graphs.Add(Graph->GetName());
			}
		}
	}
	Data->SetArrayField(TEXT("graphs"), WidgetStringValues(Graphs));
	SendSuccess(OnComplete, Data);
	return true;
}

// Everything that can be refused is checked before the undo step opens. After that the order is
// fixed: run the operations, check the tree, mark, compile, save, reply.
bool FOrlixAIModule::HandleEditWidget(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FWidgetToolRequest WidgetRequest;
	if (!WidgetRequest.Read(Request, OnComplete))
	{
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	// Operations points into Args, which WidgetRequest keeps alive until the handler returns.
	if (!WidgetRequest.Args->TryGetArrayField(TEXT("operations"), Operations) || Operations->IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'operations' must be a non-empty array"));
		return true;
	}
	// Comes before the asset lookup, so a batch that is too long is turned down without searching
	// for the Blueprint. CheckCount has replied when it returns false.
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxOperations))
	{
		return true;
	}
	UWidgetBlueprint* Blueprint = WidgetRequest.Resolve(OnComplete, WidgetEditSuggestion.Get());
	if (!Blueprint)
	{
		return true;
	}
	// A tree that is already broken is neither walked (a cycle recurses without end) nor saved again.
	const TArray<FString> BrokenBefore = WidgetTreeCheck::FindProblems(*Blueprint->WidgetTree);
	if (!BrokenBefore.IsEmpty())
	{
		SendError(OnComplete, WidgetTreeBrokenCode,
			FString::Printf(TEXT("the widget tree of '%s' is not a tree: %s; nothing was changed"), *WidgetRequest.WidgetText, *WidgetTreeCheck::DescribeProblems(BrokenBefore)));
		return true;
	}
	// Taken before the first change; an open editor is not refreshed.
	UAssetEditorSubsystem* AssetEditors = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
	// The false argument finds an open editor without bringing it to the front. Without GEditor
	// the value is false.
	const bool bEditorOpen = AssetEditors && AssetEditors->FindEditorForAsset(Blueprint, false) != nullptr;

	// The batch, the marking and the compile form one undo step that lasts until the reply has been sent.
	TOptional<FScopedTransaction> Transaction;
	// Held in a TOptional so that the failure path below can end the step early; on the other
	// paths it ends when the handler returns.
	Transaction.Emplace(NSLOCTEXT("OrlixAI", "EditWidget", "Edit Widget"));
	// Modify records the state that undo restores, so it has to come before the first operation.
	// The widget tree is an object of its own and needs its own call.
	Blueprint->Modify(true);
	Blueprint->WidgetTree->Modify(true);

	OrlixAIRequestLimits::FListedResults Results;
	int32 Succeeded = 0;
	bool bStructuralChange = false;
	WidgetEditHelpers::FWidgetEditBatch Batch;
	Batch.Blueprint = Blueprint;
	// A failed operation does not stop the batch, and later ones work on the tree that earlier
	// ones left. With three operations of which the second fails, the results carry index 0, 1 and
	// 2, with two succeeded and one failed.
	for (int32 Index = 0; Index < Operations->Num(); ++Index)
	{
		TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
		Result->SetNumberField(TEXT("index"), Index);
		bool bStructural = false;
		if (RunWidgetOperation(Batch, (*Operations)[Index], *Result, bStructural))
		{
			++Succeeded;
			// Counts only successes: a failed add_widget next to a successful set_slot_property
			// leaves the batch non-structural, while one successful rename_widget makes the whole
			// batch structural.
			bStructuralChange |= bStructural;
		}
		Results.Add(Result);
	}

	// The operations keep the tree a tree; should one not, the batch is taken back before anything is compiled or saved.
	const TArray<FString> BrokenAfter = WidgetTreeCheck::FindProblems(*Blueprint->WidgetTree);
	if (!BrokenAfter.IsEmpty())
	{
		// Cancelling would keep the edits and only drop the undo step: the step is finished, then taken back without redo.
		Transaction.Reset();
		const bool bTakenBack = GEditor && GEditor->UndoTransaction(false);
		if (!bTakenBack)
		{
			UE_LOG(LogOrlixAI, Error, TEXT("edit_widget: the batch that broke the widget tree of %s could not be taken back"), *Blueprint->GetPathName());
		}
		SendError(OnComplete, WidgetTreeBrokenCode,
			FString::Printf(TEXT("the batch would leave the widget tree broken: %s; %s and nothing was saved"), *WidgetTreeCheck::DescribeProblems(BrokenAfter),
				bTakenBack ? TEXT("every operation was taken back") : TEXT("the operations could not be taken back")));
		return true;
	}

	// The structural mark also regenerates the skeleton class, which is needed when widgets that
	// become class members appear, vanish or change name. A batch in which every operation failed
	// takes the other branch and is still compiled and saved.
	if (bStructuralChange)
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}
	else
	{
		FBlueprintEditorUtils::MarkBlueprintAsModified(Blueprint);
	}
	FCompilerResultsLog Log(true);
	// A compile error does not end the handler. It shows in "compiled" and "compile_messages" of a
	// reply that is otherwise a success.
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	// A failed save does not take the batch back: the edits stay in the loaded Blueprint, and the
	// error reply replaces the per-operation results.
	if (FString SaveError; !AutoSaveBlueprint(Blueprint, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("widget"), Blueprint->GetPathName());
	Data->SetNumberField(TEXT("operations_succeeded"), Succeeded);
	Data->SetNumberField(TEXT("operations_failed"), Operations->Num() - Succeeded);
	Results.WriteTo(*Data, TEXT("results"));
	// Only the error status counts as not compiled; a compile with warnings still reports true.
	Data->SetBoolField(TEXT("compiled"), Blueprint->Status != BS_Error);
	Data->SetArrayField(TEXT("compile_messages"), WidgetCompileMessages(Log));
	Data->SetBoolField(TEXT("editor_open"), bEditorOpen);
	// A large tree is not repeated after every edit: its nesting makes the reply far longer than the request.
	int32 WidgetCount = 0;
	// Counted after the edits and before any JSON is built, so the tree of a large widget is never
	// assembled just to be dropped. The walk ends because the check above found a proper tree.
	Blueprint->WidgetTree->ForEachWidget([&WidgetCount](UWidget*) { ++WidgetCount; });
	// A tree of exactly the limit is still sent. The reply holds either "tree" or "tree_omitted",
	// never both.
	if (WidgetCount <= OrlixAIRequestLimits::MaxRepliedTreeWidgets)
	{
		Data->SetObjectField(TEXT("tree"), WidgetReadHelpers::BuildWidgetTreeData(Blueprint, WidgetReadHelpers::ETreeTexts::Quoted));
	}
	else
	{
		Data->SetStringField(TEXT("tree_omitted"),
			FString::Printf(TEXT("the tree holds %d widgets, more than an edit reply shows (%d); read it with describe_widget"), WidgetCount,
				OrlixAIRequestLimits::MaxRepliedTreeWidgets));
	}
	SendSuccess(OnComplete, Data);
	return true;
}
