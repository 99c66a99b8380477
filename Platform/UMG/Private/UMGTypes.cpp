/*
 * Describes the UMG widget, slot and animation types to the reflection system, so that their
 * fields can be found and edited by name. Enums and structures are registered under a package
 * path, and classes under their parent class, whose fields they inherit: a button slot thus has
 * Parent and Content from UPanelSlot beside its own padding and alignment. FMargin and FSlateColor
 * are instead built inside TBaseStructure getters, which two static registrations also call. The
 * last lines pair panels with the classes of their slots.
 */
#include "Animation/WidgetAnimation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintGeneratedClass.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/GridPanel.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/NamedSlot.h"
#include "Components/Overlay.h"
#include "Components/ProgressBar.h"
#include "Components/ScrollBox.h"
#include "Components/SizeBox.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Modules/ModuleManager.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// The default module class is enough because the types register themselves through the macros and
// statics below, with no start-up code of the module's own. The module name does not decide where
// a type is found: the two alignment enums, the margin and the colour are placed in
// /Script/SlateCore although this module implements them, while the widget structures are in
// /Script/UMG. A path lookup has to use the package written at the registration.
IMPLEMENT_MODULE(FDefaultModuleImpl, UMG)

// Slate types the widgets' properties use.

IMPLEMENT_INTRINSIC_ENUM(ESlateVisibility, TEXT("/Script/UMG"), "ESlateVisibility", UEnum::ECppForm::EnumClass,
	{{TEXT("Visible"), 0}, {TEXT("Collapsed"), 1}, {TEXT("Hidden"), 2},
		{TEXT("HitTestInvisible"), 3, TEXT("DisplayName=Not Hit-Testable (Self & All Children)")},
		{TEXT("SelfHitTestInvisible"), 4, TEXT("DisplayName=Not Hit-Testable (Self Only)")}})
IMPLEMENT_INTRINSIC_ENUM(ESlateSizeRule::Type, TEXT("/Script/UMG"), "ESlateSizeRule", UEnum::ECppForm::Namespaced,
	{{TEXT("Automatic"), 0}, {TEXT("Fill"), 1}})
IMPLEMENT_INTRINSIC_ENUM(EHorizontalAlignment, TEXT("/Script/SlateCore"), "EHorizontalAlignment", UEnum::ECppForm::Regular,
	{{TEXT("HAlign_Fill"), 0, TEXT("DisplayName=Fill")}, {TEXT("HAlign_Left"), 1, TEXT("DisplayName=Left")},
		{TEXT("HAlign_Center"), 2, TEXT("DisplayName=Center")}, {TEXT("HAlign_Right"), 3, TEXT("DisplayName=Right")}})
IMPLEMENT_INTRINSIC_ENUM(EVerticalAlignment, TEXT("/Script/SlateCore"), "EVerticalAlignment", UEnum::ECppForm::Regular,
	{{TEXT("VAlign_Fill"), 0, TEXT("DisplayName=Fill")}, {TEXT("VAlign_Top"), 1, TEXT("DisplayName=Top")},
		{TEXT("VAlign_Center"), 2, TEXT("DisplayName=Center")}, {TEXT("VAlign_Bottom"), 3, TEXT("DisplayName=Bottom")}})

UScriptStruct* TBaseStructure<FMargin>::Get()
{
	// The function static runs the maker on the first call only, and later calls return the same
	// object. That matters because reflected types are compared by pointer: a second Margin
	// structure would not match properties built with the first. The registered name drops the C++
	// prefix, so FMargin is found as Margin. The struct ops object gives the reflection system the
	// C++ type's own construction, copying and destruction.
	static UScriptStruct* Struct = UE::CoreUObject::Private::MakeIntrinsicStruct(TEXT("/Script/SlateCore"), TEXT("Margin"), new TCppStructOps<FMargin>(),
		[](UScriptStruct* S) {
			// The braced list is evaluated from left to right, so all four properties are added,
			// in the order Left, Top, Right, Bottom, before the loop body first runs. The loop
			// then only visits the finished properties. Each member pointer ties a text name to
			// its field, so a name paired with the wrong member would compile, since all four
			// sides have the same type, and quietly swap two sides.
			for (FProperty* Side : {AddNativeProperty(S, TEXT("Left"), &FMargin::Left, CPF_Edit | CPF_BlueprintVisible),
					 AddNativeProperty(S, TEXT("Top"), &FMargin::Top, CPF_Edit | CPF_BlueprintVisible),
					 AddNativeProperty(S, TEXT("Right"), &FMargin::Right, CPF_Edit | CPF_BlueprintVisible),
					 AddNativeProperty(S, TEXT("Bottom"), &FMargin::Bottom, CPF_Edit | CPF_BlueprintVisible)})
			{
				// Editors group properties by this category, so the four sides appear together.
				Side->SetMetaData(TEXT("Category"), TEXT("Appearance"));
			}
			// Lets Blueprints declare variables of this structure; the flags on the fields alone
			// expose the sides, not the type itself.
			S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		});
	return Struct;
}

UScriptStruct* TBaseStructure<FSlateColor>::Get()
{
	// The colour is the structure's first member; the colour rule that follows it is not saved (widget assets hold specified colours).
	static_assert(sizeof(FSlateColor) > sizeof(FLinearColor), "FSlateColor is expected to hold its colour, then its colour rule");
	// As with the margin, the function static makes the structure once and hands the same object
	// to every caller. The ops are those of the whole FSlateColor, so constructing or copying a
	// value through reflection covers the colour rule too, even though only the colour is listed
	// as a property. Code that walks the properties therefore sees less than the type holds.
	static UScriptStruct* Struct = UE::CoreUObject::Private::MakeIntrinsicStruct(TEXT("/Script/SlateCore"), TEXT("SlateColor"), new TCppStructOps<FSlateColor>(),
		[](UScriptStruct* S) {
			// The property is written out with offset 0 instead of being derived from a member
			// pointer, so it is right only while the colour is the first member. FLinearColor is
			// four floats, so the property covers bytes 0 to 15 and the colour rule lies beyond
			// it. Keep that order if FSlateColor changes, because the assertion above compares
			// sizes, not member positions. Asking for the FLinearColor structure here also makes
			// sure it exists before the property refers to it.
			FStructProperty* Color = new FStructProperty(S, FName(TEXT("SpecifiedColor")), RF_Public, 0, CPF_Edit | CPF_BlueprintVisible, TBaseStructure<FLinearColor>::Get());
			Color->SetMetaData(TEXT("Category"), TEXT("Color"));
			// Puts the property on the structure, which is how code that walks the structure's
			// fields comes to it.
			S->AddCppProperty(Color);
			// Without this mark the type could not be chosen for a Blueprint variable.
			S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		});
	return Struct;
}

// Passes a function instead of calling Get here, so this line itself does not build the structure
// during static initialisation, when types it depends on may not be ready. A property that needs
// the margin may call Get sooner; the function static then gives both callers the same object, so
// the order of the two does not matter.
static UE::CoreUObject::Private::FDeferredRegistration GRegisterMargin([]() -> UObject* { return TBaseStructure<FMargin>::Get(); });
// The colour's getter reaches for the FLinearColor structure, which is one more reason to pass a
// function and not its result.
static UE::CoreUObject::Private::FDeferredRegistration GRegisterSlateColor([]() -> UObject* { return TBaseStructure<FSlateColor>::Get(); });

// The flags used from here on decide what each field offers. CPF_Edit shows it in the details
// panel, and CPF_BlueprintVisible also opens it to Blueprint graphs; a field with neither, such as
// WidgetName in the animation binding, is reflected but offered to neither. CPF_InstancedReference
// marks links to objects that belong to their holder, as with a panel's slots, and CPF_Transient
// keeps a user widget's tree out of saved data. The quoted name is separate from the C++ member,
// so renaming the member alone leaves lookups by name working.
IMPLEMENT_INTRINSIC_STRUCT(FSlateChildSize, TEXT("/Script/UMG"), {
	AddNativeProperty(Struct, TEXT("Value"), &FSlateChildSize::Value, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SizeRule"), &FSlateChildSize::SizeRule, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnchorData, TEXT("/Script/UMG"), {
	AddNativeProperty(Struct, TEXT("Offsets"), &FAnchorData::Offsets, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Anchors"), &FAnchorData::Anchors, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Alignment"), &FAnchorData::Alignment, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FWidgetAnimationBinding, TEXT("/Script/UMG"), {
	AddNativeProperty(Struct, TEXT("WidgetName"), &FWidgetAnimationBinding::WidgetName);
	AddNativeProperty(Struct, TEXT("SlotWidgetName"), &FWidgetAnimationBinding::SlotWidgetName);
	AddNativeProperty(Struct, TEXT("AnimationGuid"), &FWidgetAnimationBinding::AnimationGuid);
	AddNativeProperty(Struct, TEXT("bIsRootWidget"), &FWidgetAnimationBinding::bIsRootWidget);
})

// Widgets and slots.

IMPLEMENT_CORE_INTRINSIC_CLASS(UVisual, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UWidget, UVisual, {
	// Shown for editing as the engine declares it (its details show the slot's layout); the link itself is the tree's.
	AddNativeProperty(Class, TEXT("Slot"), &UWidget::Slot, CPF_Edit | CPF_InstancedReference);
	AddNativeProperty(Class, TEXT("bIsEnabled"), &UWidget::bIsEnabled, CPF_Edit | CPF_BlueprintVisible);
	UE::CoreUObject::AddNativeBitfieldProperty<UWidget>(Class, TEXT("bIsVariable"), ORLIX_NATIVE_BITFIELD_SETTER(UWidget, bIsVariable));
	AddNativeProperty(Class, TEXT("ToolTipText"), &UWidget::ToolTipText, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Visibility"), &UWidget::Visibility, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("RenderOpacity"), &UWidget::RenderOpacity, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("DisplayLabel"), &UWidget::DisplayLabel);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UPanelSlot, UVisual, {
	AddNativeProperty(Class, TEXT("Parent"), &UPanelSlot::Parent);
	AddNativeProperty(Class, TEXT("Content"), &UPanelSlot::Content);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UPanelWidget, UWidget, {
	AddNativeProperty(Class, TEXT("Slots"), &UPanelWidget::Slots, CPF_InstancedReference);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UContentWidget, UPanelWidget, {})

#define ORLIX_SLOT_LAYOUT(TSlot) \
	AddNativeProperty(Class, TEXT("Padding"), &TSlot::Padding, CPF_Edit | CPF_BlueprintVisible); \
	AddNativeProperty(Class, TEXT("HorizontalAlignment"), &TSlot::HorizontalAlignment, CPF_Edit | CPF_BlueprintVisible); \
	AddNativeProperty(Class, TEXT("VerticalAlignment"), &TSlot::VerticalAlignment, CPF_Edit | CPF_BlueprintVisible);

IMPLEMENT_CORE_INTRINSIC_CLASS(UCanvasPanelSlot, UPanelSlot, {
	AddNativeProperty(Class, TEXT("LayoutData"), &UCanvasPanelSlot::LayoutData, CPF_Edit);
	AddNativeProperty(Class, TEXT("bAutoSize"), &UCanvasPanelSlot::bAutoSize, CPF_Edit);
	AddNativeProperty(Class, TEXT("ZOrder"), &UCanvasPanelSlot::ZOrder, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UVerticalBoxSlot, UPanelSlot, {
	ORLIX_SLOT_LAYOUT(UVerticalBoxSlot)
	AddNativeProperty(Class, TEXT("Size"), &UVerticalBoxSlot::Size, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UHorizontalBoxSlot, UPanelSlot, {
	ORLIX_SLOT_LAYOUT(UHorizontalBoxSlot)
	AddNativeProperty(Class, TEXT("Size"), &UHorizontalBoxSlot::Size, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UScrollBoxSlot, UPanelSlot, {
	ORLIX_SLOT_LAYOUT(UScrollBoxSlot)
	AddNativeProperty(Class, TEXT("Size"), &UScrollBoxSlot::Size, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UOverlaySlot, UPanelSlot, {ORLIX_SLOT_LAYOUT(UOverlaySlot)})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBorderSlot, UPanelSlot, {ORLIX_SLOT_LAYOUT(UBorderSlot)})
IMPLEMENT_CORE_INTRINSIC_CLASS(UButtonSlot, UPanelSlot, {ORLIX_SLOT_LAYOUT(UButtonSlot)})
IMPLEMENT_CORE_INTRINSIC_CLASS(USizeBoxSlot, UPanelSlot, {ORLIX_SLOT_LAYOUT(USizeBoxSlot)})
IMPLEMENT_CORE_INTRINSIC_CLASS(UGridSlot, UPanelSlot, {
	ORLIX_SLOT_LAYOUT(UGridSlot)
	AddNativeProperty(Class, TEXT("Row"), &UGridSlot::Row, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("RowSpan"), &UGridSlot::RowSpan, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Column"), &UGridSlot::Column, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("ColumnSpan"), &UGridSlot::ColumnSpan, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Layer"), &UGridSlot::Layer, CPF_Edit | CPF_BlueprintVisible);
})
#undef ORLIX_SLOT_LAYOUT

IMPLEMENT_CORE_INTRINSIC_CLASS(UCanvasPanel, UPanelWidget, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UVerticalBox, UPanelWidget, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UHorizontalBox, UPanelWidget, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UOverlay, UPanelWidget, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UGridPanel, UPanelWidget, {
	AddNativeProperty(Class, TEXT("ColumnFill"), &UGridPanel::ColumnFill, CPF_Edit);
	AddNativeProperty(Class, TEXT("RowFill"), &UGridPanel::RowFill, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UScrollBox, UPanelWidget, {
	AddNativeProperty(Class, TEXT("AlwaysShowScrollbar"), &UScrollBox::AlwaysShowScrollbar, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBorder, UContentWidget, {
	AddNativeProperty(Class, TEXT("ContentColorAndOpacity"), &UBorder::ContentColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Padding"), &UBorder::Padding, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("BrushColor"), &UBorder::BrushColor, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("HorizontalAlignment"), &UBorder::HorizontalAlignment, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("VerticalAlignment"), &UBorder::VerticalAlignment, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UButton, UContentWidget, {
	AddNativeProperty(Class, TEXT("ColorAndOpacity"), &UButton::ColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("BackgroundColor"), &UButton::BackgroundColor, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("IsFocusable"), &UButton::IsFocusable, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USizeBox, UContentWidget, {
	AddNativeProperty(Class, TEXT("WidthOverride"), &USizeBox::WidthOverride, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("HeightOverride"), &USizeBox::HeightOverride, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("bOverride_WidthOverride"), &USizeBox::bOverride_WidthOverride, CPF_Edit);
	AddNativeProperty(Class, TEXT("bOverride_HeightOverride"), &USizeBox::bOverride_HeightOverride, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UNamedSlot, UContentWidget, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UTextBlock, UWidget, {
	AddNativeProperty(Class, TEXT("Text"), &UTextBlock::Text, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("ColorAndOpacity"), &UTextBlock::ColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("AutoWrapText"), &UTextBlock::AutoWrapText, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("MinDesiredWidth"), &UTextBlock::MinDesiredWidth, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UImage, UWidget, {
	AddNativeProperty(Class, TEXT("ColorAndOpacity"), &UImage::ColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USpacer, UWidget, {
	AddNativeProperty(Class, TEXT("Size"), &USpacer::Size, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UProgressBar, UWidget, {
	AddNativeProperty(Class, TEXT("Percent"), &UProgressBar::Percent, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("FillColorAndOpacity"), &UProgressBar::FillColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UUserWidget, UWidget, {
	AddNativeProperty(Class, TEXT("ColorAndOpacity"), &UUserWidget::ColorAndOpacity, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Padding"), &UUserWidget::Padding, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("Priority"), &UUserWidget::Priority, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("bIsFocusable"), &UUserWidget::bIsFocusable, CPF_Edit);
	AddNativeProperty(Class, TEXT("WidgetTree"), &UUserWidget::WidgetTree, CPF_Transient);
	Class->SetMetaData(TEXT("IsBlueprintBase"), TEXT("true"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UWidgetTree, UObject, {
	AddNativeProperty(Class, TEXT("RootWidget"), &UWidgetTree::RootWidget, CPF_InstancedReference);
	AddNativeProperty(Class, TEXT("NamedSlotBindings"), &UWidgetTree::NamedSlotBindings);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UWidgetBlueprintGeneratedClass, UBlueprintGeneratedClass, {})
IMPLEMENT_INTRINSIC_ENUM(EBindingKind, TEXT("/Script/UMG"), "EBindingKind", UEnum::ECppForm::EnumClass,
	{{TEXT("Function"), 0}, {TEXT("Property"), 1}})
IMPLEMENT_CORE_INTRINSIC_CLASS(UWidgetAnimation, UObject, {
	AddNativeProperty(Class, TEXT("AnimationBindings"), &UWidgetAnimation::AnimationBindings);
	AddNativeProperty(Class, TEXT("StartTime"), &UWidgetAnimation::StartTime);
	AddNativeProperty(Class, TEXT("EndTime"), &UWidgetAnimation::EndTime);
})

UClass* UCanvasPanel::GetSlotClass() const { return UCanvasPanelSlot::StaticClass(); }
// In UMG a panel creates the slot for a new child from the class returned here, so the answer
// decides which layout fields that child has. A vertical box child gets padding, both alignments
// and a size.
UClass* UVerticalBox::GetSlotClass() const { return UVerticalBoxSlot::StaticClass(); }
UClass* UHorizontalBox::GetSlotClass() const { return UHorizontalBoxSlot::StaticClass(); }
UClass* UOverlay::GetSlotClass() const { return UOverlaySlot::StaticClass(); }
// Grid children need their own slot class for the row, column, spans and layer, which the other
// slots do not have.
UClass* UGridPanel::GetSlotClass() const { return UGridSlot::StaticClass(); }
// Scroll box slots register the same fields as those of the two box panels, yet stay a separate
// class, so a cast to UVerticalBoxSlot fails on them.
UClass* UScrollBox::GetSlotClass() const { return UScrollBoxSlot::StaticClass(); }
// UBorder has padding and alignment properties of its own besides those of its slot; the two sets
// are separate fields.
UClass* UBorder::GetSlotClass() const { return UBorderSlot::StaticClass(); }
UClass* UButton::GetSlotClass() const { return UButtonSlot::StaticClass(); }
// A size box slot holds only padding and alignment; the width and height overrides belong to the
// box itself. A new panel type with its own slot needs both a class registration above and an
// override like these.
UClass* USizeBox::GetSlotClass() const { return USizeBoxSlot::StaticClass(); }
