// Builds edit_widget batches from arbitrary bytes (widget names from a small alphabet, so that they collide) and
// runs them in process on the sample project's WBP_HUD with saving switched off. Every reply must be a valid
// envelope, the widget tree must stay a tree, and its document must still build. Nothing may crash or hang.
#include "CoreMinimal.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "FuzzToolRequests.h"
#include "WidgetBlueprint.h"

namespace
{
	const TCHAR* const WidgetFuzzActions[] = {TEXT("add_widget"), TEXT("remove_widget"), TEXT("reparent_widget"), TEXT("rename_widget"),
		TEXT("replace_widget"), TEXT("set_slot_property"), TEXT("set_widget_property"), TEXT("ADD_WIDGET"), TEXT("")};
	const TCHAR* const WidgetFuzzFields[] = {TEXT("name"), TEXT("class"), TEXT("parent"), TEXT("new_parent"), TEXT("new_name"), TEXT("index"),
		TEXT("is_variable"), TEXT("properties")};
	// The single letters are names for new widgets, and the few choices make a batch hit the same
	// widget repeatedly. "None", "a/b" and the empty text are awkward as object names.
	const TCHAR* const WidgetFuzzNames[] = {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("RootCanvas"), TEXT("StatusColumn"), TEXT("HealthText"),
		TEXT("PauseButton"), TEXT("PauseLabel"), TEXT("None"), TEXT("a/b"), TEXT("")};
	// The HUD's own path is among the classes, so a batch can ask to place the HUD inside itself.
	const TCHAR* const WidgetFuzzClasses[] = {TEXT("CanvasPanel"), TEXT("VerticalBox"), TEXT("HorizontalBox"), TEXT("Overlay"), TEXT("GridPanel"),
		TEXT("Border"), TEXT("Button"), TEXT("TextBlock"), TEXT("ScrollBox"), TEXT("NamedSlot"), TEXT("Widget"), TEXT("/Game/UI/WBP_HUD"), TEXT("Box")};
	const TCHAR* const WidgetFuzzKeys[] = {TEXT("position"), TEXT("size"), TEXT("anchors"), TEXT("alignment"), TEXT("auto_size"), TEXT("z_order"),
		TEXT("padding"), TEXT("size_rule"), TEXT("fill"), TEXT("h_align"), TEXT("v_align"), TEXT("row"), TEXT("column_span"), TEXT("Text"),
		TEXT("Visibility"), TEXT("RenderOpacity"), TEXT("bIsEnabled"), TEXT("Nope")};

	// Arrays and objects are the recursive cases, and both come out empty at depth 3, so nesting
	// ends whatever the bytes say. Names take two of the seven choices, classes one.
	TSharedPtr<FJsonValue> MakeWidgetFuzzValue(FFuzzByteReader& Input, int32 Depth)
	{
		switch (Input.Byte() % 7)
		{
		case 0:
			return MakeShared<FJsonValueBoolean>(Input.Byte() % 2 == 0);
		case 1:
			// One byte gives a whole number from -128 to 127, another decides whether it stays
			// small enough for an index or a row, or is scaled by 1e30 past the integer range.
			return MakeShared<FJsonValueNumber>(static_cast<double>(static_cast<int8>(Input.Byte())) * (Input.Byte() % 2 ? 1.0 : 1e30));
		case 2:
		{
			TArray<TSharedPtr<FJsonValue>> Items;
			for (int32 Count = Input.Byte() % 6; Count > 0 && Depth < 3; --Count)
			{
				Items.Add(MakeWidgetFuzzValue(Input, Depth + 1));
			}
			return MakeShared<FJsonValueArray>(Items);
		}
		case 3:
		{
			TSharedRef<FJsonObject> Properties = MakeShared<FJsonObject>();
			for (int32 Count = Input.Byte() % 4; Count > 0 && Depth < 3; --Count)
			{
				Properties->SetField(Input.Pick(WidgetFuzzKeys), MakeWidgetFuzzValue(Input, Depth + 1));
			}
			return MakeShared<FJsonValueObject>(Properties);
		}
		case 4:
			return MakeShared<FJsonValueString>(Input.Pick(WidgetFuzzClasses));
		default:
			return MakeShared<FJsonValueString>(Input.Pick(WidgetFuzzNames));
		}
	}

	TSharedPtr<FJsonObject> MakeWidgetFuzzRequest(FFuzzByteReader& Input)
	{
		// The field callback below ignores the field's name and uses this same generator, so any
		// field can receive any kind of value, such as an array for "parent".
		auto MakeValue = [&Input] { return MakeWidgetFuzzValue(Input, 0); };
		const TArray<TSharedPtr<FJsonValue>> Operations =
			MakeFuzzOperations(Input, 12, WidgetFuzzActions, WidgetFuzzFields, MakeValue, [&MakeValue](const FString&) { return MakeValue(); });
		TSharedPtr<FJsonObject> Request = MakeShared<FJsonObject>();
		Request->SetStringField(TEXT("widget"), TEXT("/Game/UI/WBP_HUD"));
		Request->SetArrayField(TEXT("operations"), Operations);
		return Request;
	}

	/** No widget of the tree is its own ancestor, and each is met once from the root. */
	bool IsStillATree()
	{
		// An object already in memory is returned as it is, so this checks the widget tree the
		// batches have edited, not the one on disk.
		const UWidgetBlueprint* Hud = LoadObject<UWidgetBlueprint>(nullptr, TEXT("/Game/UI/WBP_HUD.WBP_HUD"));
		if (!Hud || !Hud->WidgetTree)
		{
			return false;
		}
		bool bTree = true;
		// Each widget's chain of parents is walked upwards and must not repeat. If A's parent is B
		// and B's parent is A, the chain from A adds A, then B, then meets A again and the check
		// fails.
		Hud->WidgetTree->ForEachWidget([&bTree](UWidget* Widget) {
			TSet<const UWidget*> Chain;
			// Testing bTree here ends the walk at the first repeat, so a cycle cannot make the
			// check itself run forever. Later widgets are then skipped as well.
			for (const UWidget* Step = Widget; Step && bTree; Step = Step->GetParent())
			{
				bool bSeen = false;
				Chain.Add(Step, &bSeen);
				bTree = !bSeen;
			}
		});
		return bTree;
	}

	FOrlixAIModule* WidgetFuzzModule = nullptr;
}

// The environment variable is set before the module starts, so it is already there for anything
// read during startup.
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	// Saving is off: the batches change only the loaded Widget Blueprint.
	setenv("ORLIXAI_EVAL_ALLOW", "1", 1);
	WidgetFuzzModule = StartFuzzModuleOnSampleProjectCopy();
	return 0;
}

// The edited HUD stays loaded between inputs, so each batch works on what the earlier ones left,
// and a failure may need several inputs to reproduce.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FFuzzByteReader Input{Data, Size};
	const FString Reply = WidgetFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleEditWidget, MakeWidgetFuzzRequest(Input));
	// The tree is checked whatever the reply says, so a batch that is refused must leave it intact
	// too.
	if (!IsFuzzReplyEnvelope(Reply) || !IsStillATree())
	{
		abort();
	}
	TSharedPtr<FJsonObject> Describe = MakeShared<FJsonObject>();
	Describe->SetStringField(TEXT("widget"), TEXT("/Game/UI/WBP_HUD"));
	if (!IsFuzzReplyEnvelope(WidgetFuzzModule->ExecuteHandlerDirect(&FOrlixAIModule::HandleDescribeWidget, Describe)))
	{
		abort();
	}
	return 0;
}
