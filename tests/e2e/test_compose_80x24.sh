# The compose screen end to end on a terminal of 80 x 24.
COLUMNS_ROWS="80 24"
source "$(dirname "$0")/compose_build.sh"
