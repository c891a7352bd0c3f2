// The game's house advertisements, which the advertising client shows in
// every banner and video card: the puzzle's pieces bobbing beside its name,
// and a card on which a small board fills and pops a row. The client draws
// the "Ad" badge and the card's close button over them.
#pragma once

#include "platform/ads/ad_client.h"

namespace fy {

void DrawHouseBanner(DrawList& list, const BannerArtView& view);
void DrawHouseCard(DrawList& list, const CardArtView& view);

// Both, as the client takes them (AdsMan hands them over at wake).
HouseAdArt HouseAdvertisement();

}  // namespace fy
