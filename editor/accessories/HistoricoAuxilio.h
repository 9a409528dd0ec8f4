// The help viewer's history: up to 50 topics, each with the sheet of its workbook shown last,
// and the position of the one on screen. A new topic goes right after the entry on screen (the
// entries ahead of it stay ahead); at 50 entries the oldest ten go first.
#pragma once

#include <cstddef>
#include <vector>

namespace accessories {

class HistoricoAuxilio {
public:
    static constexpr int Maximo = 50;

    int posicao() const { return posicao_; }  // 1-based, 0 before the first topic
    int quantidade() const { return int(topicos_.size()); }
    int topico(int pos) const { return topicos_[std::size_t(pos - 1)]; }
    int planilha(int pos) const { return planilhas_[std::size_t(pos - 1)]; }
    const std::vector<int> &topicos() const { return topicos_; }

    void registra(int topico);
    void definePlanilha(int planilha);
    // The position one back (forward), or 0 when there is none; the position is not moved.
    int anterior() const { return posicao_ >= 2 ? posicao_ - 1 : 0; }
    int seguinte() const { return posicao_ >= 1 && posicao_ < quantidade() ? posicao_ + 1 : 0; }
    void vaiPara(int pos) { posicao_ = pos; }

private:
    std::vector<int> topicos_, planilhas_;
    int posicao_ = 0;
};

} // namespace accessories
