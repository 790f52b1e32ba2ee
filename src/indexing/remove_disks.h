// "Remove disks": disks taken out of the catalogue by the label of the medium in
// the first indexing drive or by a typed name.
#pragma once

namespace tv {

void remove_disks_dialogue();

}  // namespace tv
