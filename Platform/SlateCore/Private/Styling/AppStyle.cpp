#include "Styling/AppStyle.h"
#include "Brushes/SlateBoxBrush.h"
#include "Styling/SlateStyle.h"

namespace
{
	/** The editor's style set, with the graph editor brushes that plug-ins draw with. */
	class FEditorAppStyleSet : public FSlateStyleSet
	{
	public:
		FEditorAppStyleSet() : FSlateStyleSet(FAppStyle::GetAppStyleSetName())
		{
			Set(TEXT("Graph.Node.Body"), new FSlateBoxBrush(FName(TEXT("Graph/RegularNode_body")), FMargin(16.f / 64.f, 25.f / 64.f, 16.f / 64.f, 16.f / 64.f)));
			Set(TEXT("Graph.Node.DiffHighlight"), new FSlateBoxBrush(FName(TEXT("Graph/RegularNode_DiffHighlight")), FMargin(18.f / 64.f)));
		}
	};
}

const ISlateStyle& FAppStyle::Get()
{
	static const FEditorAppStyleSet EditorStyle;
	return EditorStyle;
}

const FSlateBrush* FAppStyle::GetBrush(const FName PropertyName, const ANSICHAR* Specifier)
{
	return Get().GetBrush(PropertyName, Specifier);
}
