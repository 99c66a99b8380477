/*
 * Builds the application's style set in code and hands out one shared instance of it. The
 * constructor enters brushes and button styles by name through Set(), and callers then look them
 * up by the same names through the ISlateStyle interface.
 */
#include "Styling/AppStyle.h"
#include "Brushes/SlateBoxBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateTypes.h"

namespace
{
	/** The editor's style set: the graph editor brushes, panel and icon brushes and button styles that plug-ins draw with. */
	class FEditorAppStyleSet : public FSlateStyleSet
	{
	public:
		FEditorAppStyleSet() : FSlateStyleSet(FAppStyle::GetAppStyleSetName())
		{
			// Margins are fractions of the image in the order left, top, right, bottom: 16 / 64
			// gives 0.25 and 25 / 64 about 0.39, so the top edge that keeps its size is thicker
			// than the others. The base class deletes its brushes on destruction, hence the plain
			// new.
			Set(TEXT("Graph.Node.Body"), new FSlateBoxBrush(FName(TEXT("Graph/RegularNode_body")), FMargin(16.f / 64.f, 25.f / 64.f, 16.f / 64.f, 16.f / 64.f)));
			Set(TEXT("Graph.Node.DiffHighlight"), new FSlateBoxBrush(FName(TEXT("Graph/RegularNode_DiffHighlight")), FMargin(18.f / 64.f)));
			AddPanelAndIconBrushes();
			AddButtonStyles();
		}

	private:
		void AddPanelAndIconBrushes()
		{
			const FVector2D Icon16x16(16.0, 16.0);
			Set(TEXT("ToolPanel.GroupBorder"), new FSlateBoxBrush(FName(TEXT("Common/GroupBorder")), FMargin(4.f / 16.f)));
			Set(TEXT("GenericWhiteBox"), new FSlateImageBrush(FName(TEXT("Old/White")), Icon16x16));
			Set(TEXT("Icons.Help"), new FSlateImageBrush(FName(TEXT("Starship/Common/help")), Icon16x16));
			Set(TEXT("Icons.Settings"), new FSlateImageBrush(FName(TEXT("Starship/Common/settings")), Icon16x16));
			Set(TEXT("Icons.Warning"), new FSlateImageBrush(FName(TEXT("Starship/Common/alert-triangle")), Icon16x16));
		}

		void AddButtonStyles()
		{
			Set(TEXT("Button"), FButtonStyle().SetNormal(FSlateBoxBrush(FName(TEXT("Common/Button")), FMargin(4.f / 16.f))));
			// The normal state uses a default brush instead of an image, with padding of 4 left
			// and right and 2 above and below.
			Set(TEXT("SimpleButton"), FButtonStyle().SetNormal(FSlateBrush()).SetNormalPadding(FMargin(4.f, 2.f)));
			Set(TEXT("PrimaryButton"), FButtonStyle().SetNormal(FSlateBoxBrush(FName(TEXT("Common/PrimaryButton")), FMargin(4.f / 16.f))));
		}
	};
}

const ISlateStyle& FAppStyle::Get()
{
	// Built on the first call and kept until the program exits, so the returned reference can be
	// held.
	static const FEditorAppStyleSet EditorStyle;
	return EditorStyle;
}
