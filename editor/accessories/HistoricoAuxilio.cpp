// The help viewer's history.
#include "accessories/HistoricoAuxilio.h"

namespace accessories {

// Applies every erase and insert to topicos_ and planilhas_ alike, so an index means the same
// entry in both. When full, posicao_ 50 becomes 40 and the new topic lands at 41; a posicao_ of 4,
// among the ten erased, is rewritten over the first survivor as 1, and the new topic becomes 2.
void HistoricoAuxilio::registra(int topico)
{
    if (quantidade() == Maximo) {
        const int t = topicos_[size_t(posicao_ - 1)], p = planilhas_[size_t(posicao_ - 1)];
        topicos_.erase(topicos_.begin(), topicos_.begin() + 10);
        planilhas_.erase(planilhas_.begin(), planilhas_.begin() + 10);
        if (posicao_ <= 10) {
            posicao_ = 1;
            topicos_[0] = t;
            planilhas_[0] = p;
        } else {
            posicao_ -= 10;
        }
    }
    topicos_.insert(topicos_.begin() + posicao_, topico);
    planilhas_.insert(planilhas_.begin() + posicao_, 1);
    ++posicao_;
}

void HistoricoAuxilio::definePlanilha(int planilha)
{
    if (posicao_ >= 1)
        planilhas_[size_t(posicao_ - 1)] = planilha;
}

} // namespace accessories
